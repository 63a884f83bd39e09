/*
 * Runs the parent area: it completes the app's bindings, opens the area behind the app's gate and
 * keeps the open page in step with account and profiles. Taps come in through the view's two
 * outlets, and state goes back as a Snapshot taken anew for each ShowPage or ReRender. Update
 * works in a fixed order: resend cooldown, cancelled flow, changed session revision, then the
 * spaced profile refresh. A busy step or a running first-profile flow holds back both opening and
 * Close, so neither disturbs work under way.
 */
#include "parent_area/membership_parent_settings.h"

#include <charconv>
#include <stdexcept>

#include "engine/async/fire_and_forget.h"
#include "engine/core/game_object.h"
#include "engine/core/sha256.h"
#include "engine/core/time.h"
#include "membership/accounts/membership_text.h"
#include "membership/membership_runtime.h"
#include "membership/operation/membership_operation_view.h"
#include "membership/profiles/membership_parent_profile_store.h"
#include "membership/shared_ui/membership_installed_apps.h"
#include "membership/transport/membership_exception.h"

namespace {

// The runtime's own getters and operations for every account field the app left unset.
void FillFromRuntime(MembershipParentSettingsBindings& b) {
  // Each field is tested on its own, so an app can supply one and keep the runtime's for the rest.
  // The caller's shared object itself is filled in.
  if (!b.ProfileStore)
    b.ProfileStore =
        std::make_shared<MembershipParentProfileStore>(MembershipRuntime::OpenParentProfiles());
  if (!b.IsSignedIn) b.IsSignedIn = &MembershipRuntime::IsSignedIn;
  if (!b.ParentAccountId) b.ParentAccountId = &MembershipRuntime::ParentAccountId;
  if (!b.ParentSessionRevision) b.ParentSessionRevision = &MembershipRuntime::ParentSessionRevision;
  if (!b.ParentEmail) b.ParentEmail = &MembershipRuntime::ParentEmail;
  if (!b.EmailVerification) b.EmailVerification = &MembershipRuntime::EmailVerification;
  if (!b.RefreshEmailVerificationAsync)
    b.RefreshEmailVerificationAsync = &MembershipRuntime::RefreshEmailVerificationAsync;
  if (!b.ResendVerificationAsync)
    b.ResendVerificationAsync = &MembershipRuntime::ResendEmailVerificationAsync;
  if (!b.IsAppInstalled)
    b.IsAppInstalled = [](const std::string& id) {
      return MembershipInstalledApps::IsInstalled(id);
    };
  if (!b.OpenInstalledApp)
    b.OpenInstalledApp = [](const std::string& id) { MembershipInstalledApps::Open(id); };
  if (!b.SignOutAsync) b.SignOutAsync = &MembershipRuntime::SignOutAsync;
  if (!b.DeleteParentAccountAsync)
    b.DeleteParentAccountAsync = &MembershipRuntime::DeleteParentAccountAsync;
  if (!b.SendPasswordResetAsync)
    b.SendPasswordResetAsync = &MembershipRuntime::SendPasswordResetAsync;
}

// A row or option index: the whole text a decimal number within 0 .. count - 1.
std::optional<std::size_t> IndexIn(std::string_view text, std::size_t count) {
  std::size_t index = 0;
  // The end pointer must reach the end of the text, or trailing characters would slip through.
  // With a count of 3, "2" gives 2, while "3", "-1", "2x" and an empty text give nothing.
  auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), index);
  if (text.empty() || error != std::errc() || end != text.data() + text.size() || index >= count)
    return std::nullopt;
  return index;
}

}  // namespace

MembershipParentSettings* MembershipParentSettings::Create(
    engine::GameObject* parent, std::shared_ptr<MembershipParentSettingsBindings> bindings,
    const ParentSettingsViewFactory& makeView) {
  if (!bindings) throw std::invalid_argument("bindings");
  if (!makeView) throw std::invalid_argument("makeView");
  // Validation sees the bindings as the app gave them, before the runtime's functions fill the
  // gaps.
  bindings->Validate();
  FillFromRuntime(*bindings);
  if (bindings->Language) {
    try {
      MembershipText::SetLanguage(bindings->Language());
    } catch (...) {
      // The area's texts keep their language; the app's own switch still works.
    }
  }
  auto* object = engine::GameObject::Create(kObjectName, parent);
  auto* area = object->AddComponent<MembershipParentSettings>();
  area->bindings_ = bindings;
  area->profiles_ = std::make_unique<MembershipParentProfileSession>(
      bindings->ProfileStore, bindings->ParentAccountId, bindings->ParentSessionRevision);
  // Starting from the present revision keeps the first Update from taking it for a change of
  // session.
  area->observedRevision_ = area->Revision();
  IParentSettingsView* view = makeView(*object, bindings);
  // The object already exists at this point, so it is destroyed before the throw; otherwise a
  // half-built area would stay under the parent.
  if (!view) {
    engine::GameObject::Destroy(object);
    throw std::invalid_argument("makeView");
  }
  area->view_ = view;
  // Both outlets and the access handler below hold a bare pointer to the area; OnDestroy clears
  // them all.
  view->ActionRequested = [area](const std::string& action, const std::string& argument) {
    area->OnAction(action, argument);
  };
  view->ProfileSaveRequested = [area](const ParentChildProfile& draft, bool creating) {
    area->OnSaveProfile(draft, creating);
  };
  MembershipRuntime::RemoveAccessChanged(area->accessSubscription_);
  area->accessSubscription_ =
      MembershipRuntime::AddAccessChanged([area] { area->OnAccessChanged(); });
  return area;
}

engine::Task<bool> MembershipParentSettings::OpenFromAvatarAsync(engine::CancellationToken token) {
  return OpenFromAvatarAsync(ParentSettingsPage::Settings, token);
}

engine::Task<bool> MembershipParentSettings::OpenFromAvatarAsync(ParentSettingsPage page,
                                                                 engine::CancellationToken token) {
  if (IsProfileFormPage(page)) page = ParentSettingsPage::Settings;
  // This test comes before IsOpen, so an area that is open but busy answers false. Neither early
  // return asks the gate.
  if (gatePending_ || busy_ || FlowRunning()) co_return false;
  if (IsOpen()) co_return true;
  gatePending_ = true;
  auto self = Self();
  // Either the caller's token or the destruction of this controller cancels the gate and the
  // opening.
  auto linked = engine::CancellationSource::CreateLinked({token, lifetime_.Token()});
  bool passed = false;
  try {
    passed = co_await bindings_->ConfirmParentAsync(linked.Token());
    EnsureAlive(self);
    if (passed) {
      // The gate may have passed although a cancellation arrived meanwhile, so the token is tested
      // again before anything is shown.
      linked.Token().ThrowIfCancellationRequested();
      co_await OpenFromParentAreaAsync(linked.Token());
      // The step above lands on Settings, so another page is drawn afterwards. It may also have
      // shown nothing, if a flow or a busy step began during the gate, hence the IsOpen test.
      if (page != ParentSettingsPage::Settings && IsOpen()) ShowPage(page);
    }
  } catch (...) {
    // The cancellation thrown by EnsureAlive lands here too, and then there is no object left
    // whose flag could be cleared.
    if (self) gatePending_ = false;
    throw;
  }
  gatePending_ = false;
  co_return passed;
}

engine::Task<void> MembershipParentSettings::OpenFromParentAreaAsync(
    engine::CancellationToken token) {
  if (token.IsCancellationRequested() || lifetime_.IsCancellationRequested())
    return engine::FromCanceled();
  if (!FlowRunning() && !busy_) {
    SetVisible(true);
    ShowPage(ParentSettingsPage::Settings);
    StartQuietRefresh();
  }
  return engine::CompletedTask();
}

void MembershipParentSettings::RefreshOptions() {
  if (IsOpen()) ReRender();
}

void MembershipParentSettings::Close() {
  if (FlowRunning() || busy_) return;
  HideArea();
}

bool MembershipParentSettings::IsOpen() const {
  auto* view = View();
  return view && view->IsVisible();
}

std::vector<ParentChildProfile> MembershipParentSettings::CurrentProfiles() const {
  return profiles_ ? profiles_->Profiles() : std::vector<ParentChildProfile>{};
}

std::optional<ParentChildProfile> MembershipParentSettings::SelectedChild() {
  return profiles_ ? profiles_->DisplaySelected() : std::nullopt;
}

std::optional<std::string> MembershipParentSettings::SelectionKey() const {
  auto account = bindings_->ParentAccountId();
  if (!account || account->empty()) return std::nullopt;
  // Hashing keeps the account id itself out of the key, and each account still gets its own
  // selection per app.
  return kSelectionKeyPrefix + bindings_->AppId + "." + engine::Sha256UpperHex(*account);
}

void MembershipParentSettings::OnAccessChanged() {
  if (IsOpen() && !busy_) ReRender();
}

void MembershipParentSettings::Update() {
  if (!bindings_) return;
  double now = Now();
  EndCooldownIfDue(now);
  ClearCancelledFlow();
  if (FollowRevision()) return;
  // Past the spacing, an open area only retries a load that hasn't succeeded yet, while a closed
  // one refreshes the profile for the main menu.
  if (now < nextMainProfileRefresh_) return;
  if (IsOpen()) {
    if (!profiles_->IsLoaded()) StartQuietRefresh();
  } else {
    engine::FireAndForget(RefreshMainMenuProfileAsync(), "[Membership] main menu profile refresh");
  }
}

void MembershipParentSettings::EndCooldownIfDue(double now) {
  // A resendAfter_ of 0 means no cooldown. With 160, nothing happens at 159.9; at 160 it is reset,
  // and an open Parent account page is redrawn once, with CanResend now true.
  if (resendAfter_ <= 0 || now < resendAfter_) return;
  resendAfter_ = 0;
  if (IsOpen() && !busy_ && View()->Page() == ParentSettingsPage::ParentAccount) ReRender();
}

void MembershipParentSettings::ClearCancelledFlow() {
  // A cancelled task still counts as a running flow until it is ended here, and Close refuses
  // during a flow, so the area is hidden here as well.
  if (!FlowRunning() || !firstProfile_->GetTask().IsCanceled()) return;
  EndFlow();
  HideArea();
}

// True when a first-profile flow took this frame's revision move, which ends the frame's work.
bool MembershipParentSettings::FollowRevision() {
  std::int64_t revision = Revision();
  if (revision == observedRevision_) return false;
  // Clearing the time lets Update's next spacing check pass at once, so the new session's profiles
  // aren't held back by the old wait.
  nextMainProfileRefresh_ = 0;
  observedRevision_ = revision;
  NotifySelected(profiles_->DisplaySelected());
  if (FlowRunning()) {
    FailFlow("account_changed");
    return true;
  }
  if (IsOpen() && !busy_) {
    // Going back to Settings leaves any page that was drawn for the previous session.
    ShowPage(ParentSettingsPage::Settings);
    if (MembershipRuntime::ParentSignInRequired()) View()->SetMessage(kSignInToLoadProfiles);
    StartQuietRefresh();
  }
  return false;
}

void MembershipParentSettings::OnDestroy() {
  MembershipRuntime::RemoveAccessChanged(accessSubscription_);
  accessSubscription_ = 0;
  lifetime_.Cancel();
  setupCancellation_.Unregister();
  // Callers still waiting for the first child get a cancellation instead of waiting forever.
  if (firstProfile_) firstProfile_->TrySetCanceled();
  MembershipOperationView::Close(this);
  // Tells the app the area is gone, but only if it was last told the area is visible.
  if (parentAreaVisible_) SetVisible(false);
  // The view may outlive this controller for a while, and its handlers point straight at it.
  if (auto* view = View()) {
    view->ActionRequested = nullptr;
    view->ProfileSaveRequested = nullptr;
  }
}

void MembershipParentSettings::SetSwitch(const std::string& action, const std::string& argument) {
  // The row index follows a seven-character prefix. The action must have at least seven
  // characters, since substr throws std::out_of_range on a shorter one; exactly seven leave an
  // empty index, which is ignored.
  auto index = IndexIn(std::string_view(action).substr(7), bindings_->Switches.size());
  if (!index) return;
  const auto& row = bindings_->Switches[*index];
  if (!row || !row->SetEnabled) return;
  // Only "on" switches the row on; any other text switches it off. The redraw then asks the app
  // again, so the page shows the value the app really holds.
  row->SetEnabled(argument == "on");
  ReRender();
}

void MembershipParentSettings::SetChoice(const std::string& action, const std::string& argument) {
  auto index = IndexIn(std::string_view(action).substr(7), bindings_->Choices.size());
  if (!index) return;
  const auto& row = bindings_->Choices[*index];
  if (!row || !row->Select) return;
  // Checked against the options as they stand now, since the app may have changed the row after it
  // was drawn. With three options, "2" selects the last and "3" does nothing.
  auto option = IndexIn(argument, row->Options.size());
  if (!option) return;
  row->Select(static_cast<int>(*option));
  ReRender();
}

MembershipParentSettingsSnapshot MembershipParentSettings::Snapshot() {
  const auto& b = *bindings_;
  MembershipParentSettingsSnapshot snapshot;
  double now = Now();
  snapshot.SignedIn = SignedIn();
  snapshot.SoundEnabled = b.SoundEnabled();
  snapshot.MusicEnabled = b.MusicEnabled ? b.MusicEnabled() : false;
  snapshot.ProfilesLoaded = profiles_->IsLoaded();
  // Both flags use the same reading of the clock, so exactly one of them is true when resending is
  // available.
  snapshot.CanResend = b.ResendVerificationAsync && now >= resendAfter_;
  snapshot.ResendCoolingDown = b.ResendVerificationAsync && now < resendAfter_;
  snapshot.ShowMusic = static_cast<bool>(b.MusicEnabled);
  // A missing row or getter still adds an entry, false here and -1 for choices. Skipping it would
  // shift later values away from the row indexes that SetSwitch and SetChoice receive.
  for (const auto& row : b.Switches)
    snapshot.Switches.push_back(row && row->Enabled && row->Enabled());
  for (const auto& row : b.Choices)
    snapshot.Choices.push_back(row && row->Selected ? row->Selected() : -1);
  snapshot.Email = b.ParentEmail().value_or("");
  snapshot.Language = b.Language();
  snapshot.Verification = b.EmailVerification();
  snapshot.Profiles = profiles_->Profiles();
  snapshot.Selected = profiles_->Selected();
  return snapshot;
}

void MembershipParentSettings::ShowPage(ParentSettingsPage page) {
  if (auto* view = View()) view->Present(Snapshot(), page);
}

void MembershipParentSettings::ReRender() {
  if (auto* view = View()) view->UpdateSnapshot(Snapshot());
}

void MembershipParentSettings::HideArea() {
  if (auto* view = View()) view->Hide();
  SetVisible(false);
}

void MembershipParentSettings::SetVisible(bool visible) {
  // The app hears only real changes. The flag is stored before the call, so code the app runs from
  // it that comes back here finds the new state.
  if (visible == parentAreaVisible_) return;
  parentAreaVisible_ = visible;
  bindings_->ParentAreaVisibilityChanged(visible);
}

std::int64_t MembershipParentSettings::Revision() const {
  return bindings_->ParentSessionRevision();
}

bool MembershipParentSettings::SignedIn() const {
  return bindings_->IsSignedIn();
}

double MembershipParentSettings::Now() const {
  return engine::Time::realtimeSinceStartup();
}

void MembershipParentSettings::EnsureAlive(const engine::Ref<MembershipParentSettings>& self) {
  // Thrown as a cancellation, so a waiting coroutine unwinds before it touches members of a
  // destroyed controller.
  if (!self) throw engine::OperationCanceled();
}
