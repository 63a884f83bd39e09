/*
 * Runs the area's longer work: saving, loading and refreshing child profiles, and the flow that
 * waits for a first child. Work the parent starts goes through RunAsync, which lets one step run
 * at a time under busy_, shows the overlay and turns a failure into a message. Quiet refreshes
 * avoid the overlay and give way to such a step. The flow is held in firstProfile_:
 * EnsureFirstChildProfileAsync creates it, and a selected or saved child, a skip, a cancellation
 * or a lost sign-in completes it.
 */
#include <array>
#include <string_view>

#include "engine/async/fire_and_forget.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "membership/membership_runtime.h"
#include "membership/operation/membership_operation_view.h"
#include "membership/transport/membership_exception.h"
#include "parent_area/membership_parent_settings.h"
#include "parent_area/settings_failure.h"

namespace {

constexpr char kKeepAppOpen[] = "Please keep the app open for a moment.";
constexpr char kNothingChanged[] = "Nothing else was changed. You can try again when you’re ready.";
constexpr char kSaveTitle[] = "Saving your child’s profile";
constexpr char kLoadTitle[] = "Loading your child profiles";
constexpr char kCouldNotLoad[] =
    "We couldn’t load your child profiles. You can still use settings and try loading profiles "
    "again.";
constexpr char kFallback[] =
    "We couldn’t finish that request. Your entered details are still here. Check your "
    "connection and try again.";

struct FriendlyLine {
  std::string_view code;
  std::string_view text;
};

// The length must follow the rows: one row too many does not compile, and one too few leaves an
// entry with empty code and text.
constexpr std::array<FriendlyLine, 12> kFriendlyLines{{
    {"email_resend_unavailable",
     "We couldn’t confirm your email request. Please check your inbox and junk folder before "
     "trying again. You can keep playing."},
    {"email_resend_busy", "Email requests are busy right now. Please try again in a minute."},
    {"account_deleted",
     "This parent account is being deleted. Please wait a minute, then sign in again."},
    {"cloud_conflict",
     "Your profiles changed on another device. Reload your profiles before trying again."},
    {"profile_required", "Keep at least one child profile. You can change its name or avatar."},
    {"parent_account_not_found",
     "No account with that email. Check the spelling, or create an account."},
    {"account_changed", "Please sign in to your parent account again."},
    {"email_resend_cooldown",
     "A verification email was recently requested. Please wait a minute before trying again."},
    {"email_resend_daily_limit",
     "You’ve requested several verification emails today. Please check your inbox and junk "
     "folder, or try again tomorrow."},
    {"profiles_limit_reached",
     "Your account already has 20 child profiles. Edit an existing profile instead."},
    {"parent_email_required", "Please open your parent account and check your email address."},
    {"sign_in_required", "Please sign in to your parent account again."},
}};

// An error without a code compares unequal to both texts, so it never counts as a lost sign-in.
bool SignInLost(const std::optional<std::string>& code) {
  return code == "sign_in_required" || code == "account_changed";
}

}  // namespace

// An error without a code, or with one missing from the table, gets the general fallback text, so
// new codes need a row only when they deserve their own words.
std::string MembershipParentSettings::Friendly(std::exception_ptr error) {
  auto code = SettingsFailure::Code(error);
  if (code)
    for (const auto& line : kFriendlyLines)
      if (line.code == *code) return std::string(line.text);
  return kFallback;
}

void MembershipParentSettings::Observe(Work work, std::string title) {
  engine::FireAndForget(RunAsync(std::move(work), std::move(title), lifetime_.Token()),
                        "[Membership] settings step");
}

engine::Task<void> MembershipParentSettings::RunAsync(Work work, std::string title,
                                                      engine::CancellationToken token) {
  // A step that arrives while another runs is dropped, not queued. ObserveFirstProfileLoad
  // therefore waits for busy_ to clear before it calls this.
  if (busy_) co_return;
  busy_ = true;
  if (auto* view = View()) {
    view->SetMessage("");
    view->SetBusy(true);
  }
  auto self = Self();
  // Either the caller's token or the end of the controller cancels the work.
  auto linked = engine::CancellationSource::CreateLinked({token, lifetime_.Token()});
  MembershipOperationView::Begin(this, title, kKeepAppOpen, OnlyIfIdle::No);
  std::exception_ptr failure;
  try {
    co_await work(linked.Token());
  } catch (...) {
    // The failure is kept so that success and failure share the clean-up below; leaving early
    // would keep busy_ set and the area locked.
    failure = std::current_exception();
  }
  // A controller destroyed meanwhile shows and logs nothing; its end closed the overlay.
  if (!self) co_return;
  if (failure) ReportFailure(failure, title);
  busy_ = false;
  if (auto* view = View()) view->SetBusy(false);
  MembershipOperationView::Finish(this);
}

// Says nothing once the controller is ending. A cancellation gets a neutral message and no log
// line; any other error is logged and shown in friendly words.
void MembershipParentSettings::ReportFailure(std::exception_ptr error, const std::string& title) {
  if (lifetime_.IsCancellationRequested()) return;
  auto* view = View();
  if (SettingsFailure::IsCancellation(error)) {
    if (view) view->SetMessage(kNothingChanged);
    return;
  }
  auto code = SettingsFailure::Code(error);
  engine::Log::Info("[Membership] settings step failed (" + title +
                    "): " + SettingsFailure::Describe(error));
  // Must come before the message is set, because FailFlow presents the recovery page on which the
  // message should appear.
  if (FlowRunning() && SignInLost(code)) FailFlow(*code);
  if (view) view->SetMessage(Friendly(error));
}

void MembershipParentSettings::OnSaveProfile(const ParentChildProfile& draft, bool creating) {
  Observe([this, draft, creating](
              engine::CancellationToken token) { return SaveProfileAsync(draft, creating, token); },
          kSaveTitle);
}

engine::Task<void> MembershipParentSettings::SaveProfileAsync(ParentChildProfile draft,
                                                              bool creating,
                                                              engine::CancellationToken token) {
  auto self = Self();
  ParentChildProfile stored = co_await profiles_->SaveAsync(std::move(draft), creating, token);
  EnsureAlive(self);
  // In the flow the saved child is the awaited result and the area closes. Otherwise the child
  // becomes the selection and the list is shown.
  if (FlowRunning()) {
    CompleteFirstProfile(stored);
    co_return;
  }
  NotifySelected(stored);
  ShowPage(ParentSettingsPage::Profiles);
}

engine::Task<void> MembershipParentSettings::LoadProfilesAsync(engine::CancellationToken token) {
  auto self = Self();
  co_await profiles_->LoadAsync(token);
  EnsureAlive(self);
  // The saved selection is restored before the page is drawn and the listeners are told, so both
  // get the restored child.
  RestoreSelection();
  ReRender();
  NotifySelected(profiles_->Selected());
}

void MembershipParentSettings::StartQuietRefresh() {
  engine::FireAndForget(RefreshProfilesQuietlyAsync(), "[Membership] quiet profile refresh");
}

engine::Task<void> MembershipParentSettings::RefreshMainMenuProfileAsync() {
  // Only fills a list that was never loaded while the area is closed; a loaded list is left to
  // StartQuietRefresh.
  if (refreshingMainProfile_ || busy_ || FlowRunning() || IsOpen() || !SignedIn() ||
      profiles_->IsLoaded())
    co_return;
  co_await RefreshProfilesQuietlyAsync();
}

engine::Task<void> MembershipParentSettings::RefreshProfilesQuietlyAsync() {
  if (refreshingMainProfile_ || busy_ || FlowRunning() || !SignedIn()) co_return;
  // The spacing applies only to a list already loaded. Without one, each call may try again.
  if (profiles_->IsLoaded() && Now() < nextMainProfileRefresh_) co_return;
  refreshingMainProfile_ = true;
  std::int64_t revision = Revision();
  auto self = Self();
  auto token = lifetime_.Token();
  std::exception_ptr failure;
  try {
    co_await profiles_->RefreshAsync(token);
    EnsureAlive(self);
    // A refresh that returns normally after cancellation is still treated as cancelled, so no
    // listener is told.
    token.ThrowIfCancellationRequested();
    RestoreSelection();
    NotifySelected(profiles_->Selected());
    if (IsOpen() && !busy_) ReRender();
  } catch (...) {
    failure = std::current_exception();
  }
  if (!self) co_return;
  if (failure && !SettingsFailure::IsCancellation(failure)) QuietRefreshFailed(failure, revision);
  refreshingMainProfile_ = false;
  // If the session changed during the refresh, the result belongs to the old one, and 0 lets the
  // next call refresh at once. With the same session at time 500, the next refresh waits until 500
  // plus the spacing.
  nextMainProfileRefresh_ = Revision() == revision ? Now() + kQuietRefreshSpacingSeconds : 0;
}

void MembershipParentSettings::QuietRefreshFailed(std::exception_ptr error, std::int64_t revision) {
  // A failure from an earlier session says nothing about the current one, so it is neither
  // reported nor logged.
  if (Revision() != revision) return;
  auto code = SettingsFailure::Code(error);
  if (code == "sign_in_required")
    MembershipRuntime::ReportParentAuthenticationFailure(revision, error);
  engine::Log::Info("[Membership] child profiles unavailable: " + SettingsFailure::Describe(error));
  // The parent is told only when the area is open, idle and has no list to show. A list loaded
  // earlier stays in place without a message.
  if (lifetime_.IsCancellationRequested() || !IsOpen() || busy_ || profiles_->IsLoaded()) return;
  ReRender();
  View()->SetMessage(code == "sign_in_required" ? kSignInToLoadProfiles : kCouldNotLoad);
}

// Saves the id only when there is a child; passing none leaves the saved one in place.
void MembershipParentSettings::NotifySelected(const std::optional<ParentChildProfile>& child) {
  if (child) {
    if (auto key = SelectionKey()) {
      engine::Prefs::SetString(*key, child->id);
      engine::Prefs::Save();
    }
  }
  if (bindings_->ChildSelected) {
    // An exception from the app's observer must not fail the save or load that led here, nor keep
    // the event below from being raised.
    try {
      bindings_->ChildSelected(child);
    } catch (...) {
      engine::Log::Warning("Parent profile selection observer failed.");
    }
  }
  selectedChildChanged_.Raise(child);
}

void MembershipParentSettings::RestoreSelection() {
  auto key = SelectionKey();
  if (!key) return;
  std::string id = engine::Prefs::GetString(*key, "");
  if (id.empty()) return;
  // The id is looked for first because Select throws on an id it does not hold. A saved child that
  // no longer exists leaves the selection unchanged.
  for (const auto& profile : profiles_->Profiles())
    if (profile.id == id) {
      profiles_->Select(id);
      return;
    }
}

// Not a coroutine itself, so a missing sign-in throws at the call and not through the returned
// task.
engine::Task<ParentChildProfile> MembershipParentSettings::EnsureFirstChildProfileAsync(
    engine::CancellationToken token) {
  // A second caller during a running flow shares its task; its own token is not registered and
  // cannot cancel the flow.
  if (firstProfile_ && !firstProfile_->GetTask().IsCompleted()) return firstProfile_->GetTask();
  setupCancellation_.Unregister();
  if (!SignedIn()) throw MembershipException("sign_in_required", 0);
  if (token.IsCancellationRequested() || lifetime_.IsCancellationRequested())
    return engine::FromCanceled<ParentChildProfile>();
  firstProfile_.emplace();
  setupCancellation_ = token.Register([flow = *firstProfile_]() mutable { flow.TrySetCanceled(); });
  auto snapshot = Snapshot();
  // Shown as not loaded even if a list is held, because a fresh load starts right below.
  snapshot.ProfilesLoaded = false;
  SetVisible(true);
  if (auto* view = View()) view->Present(snapshot, ParentSettingsPage::FirstProfile);
  StartFirstProfileLoad();
  return firstProfile_->GetTask();
}

void MembershipParentSettings::StartFirstProfileLoad() {
  engine::FireAndForget(ObserveFirstProfileLoad(), "[Membership] first child profile load");
}

engine::Task<void> MembershipParentSettings::ObserveFirstProfileLoad() {
  auto self = Self();
  // RunAsync would drop the load while another step is busy, so this waits frame by frame. Self is
  // tested after each frame, before busy_ is read again.
  while (busy_) {
    if (lifetime_.IsCancellationRequested()) co_return;
    co_await engine::YieldFrame();
    if (!self) co_return;
  }
  // The flow may have ended or been cancelled during the wait, and then no overlay should appear.
  if (!FlowRunning() || firstProfile_->GetTask().IsCanceled()) co_return;
  co_await RunAsync(
      [this](engine::CancellationToken token) { return LoadFirstProfileAsync(token); }, kLoadTitle,
      lifetime_.Token());
}

engine::Task<void> MembershipParentSettings::LoadFirstProfileAsync(
    engine::CancellationToken token) {
  auto self = Self();
  co_await profiles_->LoadAsync(token);
  EnsureAlive(self);
  if (!FlowRunning()) co_return;
  // An account that already has a selected child completes the flow without asking; otherwise the
  // form for the first child is shown.
  if (auto selected = profiles_->Selected()) {
    CompleteFirstProfile(*selected);
  } else if (auto* view = View()) {
    view->PresentProfile(Snapshot(), std::nullopt, ProfileFormPage::First);
  }
}

void MembershipParentSettings::CompleteFirstProfile(const ParentChildProfile& child) {
  // Moved out before EndFlow resets the member. The result is set last, so the waiter resumes with
  // the selection announced and the area hidden.
  auto flow = std::move(*firstProfile_);
  EndFlow();
  NotifySelected(child);
  HideArea();
  flow.TrySetResult(child.Copy());
}

void MembershipParentSettings::FailFlow(const std::string& code) {
  // Completes the flow but leaves firstProfile_ set; the next call to EnsureFirstChildProfileAsync
  // sees it completed and starts a new one.
  firstProfile_->TrySetException(std::make_exception_ptr(MembershipException(code, 0)));
  if (auto* view = View()) view->PresentAccountRecovery(Snapshot());
}

// Does not complete the flow, so callers move it out first and complete it themselves.
// Unregistering detaches the caller's token from a flow that is over.
void MembershipParentSettings::EndFlow() {
  firstProfile_.reset();
  setupCancellation_.Unregister();
}
