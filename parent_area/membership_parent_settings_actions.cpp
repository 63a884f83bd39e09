/*
 * Turns the action strings sent by the view into steps of the parent area. OnAction looks the
 * string up in the table from Actions, and Run either calls the row's plain step at once or hands
 * its operation to Observe, which runs it behind the busy overlay. Deleting and signing out take
 * two actions: the first only asks a question, the second starts the operation. While busy_ is set
 * every action is dropped, and during the first-profile flow only rows marked Allowed get through.
 * Operations that use members after a wait take Self() beforehand and check it before going on.
 */
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/async/fire_and_forget.h"
#include "engine/core/log.h"
#include "engine/platform/prefs.h"
#include "membership/accounts/membership_text.h"
#include "membership/collection/membership_collection_policy.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/membership_first_profile_checkpoint.h"
#include "membership/transport/membership_exception.h"
#include "parent_area/membership_parent_settings.h"
#include "parent_area/parent_settings_action.h"
#include "parent_area/settings_failure.h"

namespace {

// Ids are compared exactly, including case. The result points into the collection's own list, so
// it must not be kept beyond that collection; null means no app has this id.
const MembershipCollectionApp* FindApp(const MembershipAppCollection& collection,
                                       const std::string& id) {
  for (const auto& app : collection.apps)
    if (app.id == id) return &app;
  return nullptr;
}

// Passing both end iterators makes texts of different length unequal instead of reading past the
// shorter one: "Abc" matches "abC", but "ab" does not match "abc". The characters are taken as
// unsigned because std::tolower is undefined for negative values.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](unsigned char x, unsigned char y) {
    return std::tolower(x) == std::tolower(y);
  });
}

// Same wording as the profile_required line used by Friendly, so the parent reads one sentence
// whether the refusal comes from AskDeleteChild or from a failed operation. Change both together.
constexpr char kKeepOneChild[] =
    "Keep at least one child profile. You can change its name or avatar.";
constexpr char kCouldNotOpen[] = "We couldn’t open that page. Please try again.";
constexpr char kDeletionStarted[] =
    "Your parent account, child profiles, cloud saves and login are being deleted. This runs in "
    "the background and can take a while; the same email can be used for a new account once it "
    "completes.";

// The questions asked before the three destructive steps; "Confirm" sends the second action.
const ParentSettingsConfirmation kDeleteChildQuestion{
    .title = "Delete this profile?",
    .text = "This removes the child from your profile list.",
    .action = "confirm-delete"};
const ParentSettingsConfirmation kSignOutQuestion{
    .title = "Sign out?",
    .text = "Your saved child profiles stay with your parent account.",
    .action = "confirm-signout"};
// The only one of the three questions with a typed word; its confirm row is also the only one that
// names the parent gate.
const ParentSettingsConfirmation kDeleteParentQuestion{
    .title = "Delete your parent account?",
    .text =
        "This permanently removes your parent account, its email login, child profiles and "
        "cloud saves across Pellmoor +.",
    .action = "confirm-delete-parent",
    .typedWord = "DELETE"};

constexpr auto Allowed = ActionInFlow::Allowed;

}  // namespace

// The table is built once and lives until the program ends, which lets Run keep a reference to a
// row across a wait. Ids must be unique because the lookup takes the first match. Each row needs a
// step or an operation; if both were set, Run would use the step.
std::span<const ParentSettingsAction> MembershipParentSettings::Actions() {
  using Area = MembershipParentSettings;
  // Every action the view sends, one row each. A row runs its step, or its operation behind the
  // overlay titled by its text key (after the parent gate when it asks for it, and only when its
  // readiness test lets it start).
  static const auto kActions = std::to_array<ParentSettingsAction>({
      {.id = "sound", .step = &Area::SetSound},
      {.id = "music", .step = &Area::SetMusic},
      {.id = "language", .step = &Area::PickLanguage},
      {.id = "settings", .step = &Area::ShowSettings},
      {.id = "profiles", .step = &Area::ShowProfiles},
      {.id = "help", .step = &Area::ShowHelp},
      {.id = "parent", .step = &Area::ShowParentAccount},
      {.id = "close", .step = &Area::CloseArea},
      {.id = "select", .step = &Area::SelectChild},
      {.id = "add", .step = &Area::AddChild},
      {.id = "edit", .step = &Area::EditChild},
      {.id = "delete", .textKey = "Delete this profile?", .step = &Area::AskDeleteChild},
      {.id = "confirm-delete",
       .textKey = "Updating your profiles",
       .operation = &Area::DeleteChildAsync},
      {.id = "signout", .textKey = "Sign out?", .step = &Area::AskSignOut},
      {.id = "confirm-signout", .textKey = "Signing out", .operation = &Area::SignOutAsync},
      {.id = "delete-parent",
       .textKey = "Delete your parent account?",
       .step = &Area::AskDeleteParent},
      {.id = "confirm-delete-parent",
       .textKey = "Requesting account deletion",
       .gate = ActionGate::ParentGate,
       .operation = &Area::DeleteParentAsync},
      {.id = "reset-password",
       .textKey = "Requesting a reset link",
       .operation = &Area::ResetPasswordAsync},
      {.id = "resend",
       .textKey = "Requesting your verification email",
       .operation = &Area::ResendAsync,
       .ready = &Area::StartResendCooldown},
      {.id = "signin", .inFlow = Allowed, .step = &Area::SignIn},
      {.id = "reload-profiles",
       .textKey = "Loading your child profiles",
       .inFlow = Allowed,
       .operation = &Area::ReloadProfilesAsync,
       .ready = &Area::ReloadOutsideFlow},
      {.id = "skip-first-profile", .inFlow = Allowed, .step = &Area::SkipFirstProfile},
      {.id = "open-app", .step = &Area::OpenApp},
      {.id = "get-app", .step = &Area::GetApp},
      {.id = "rate", .step = &Area::OpenRateLink},
      {.id = "facebook", .step = &Area::OpenFacebook},
      {.id = "instagram", .step = &Area::OpenInstagram},
      {.id = "privacy", .step = &Area::OpenPrivacy},
      {.id = "terms", .step = &Area::OpenTerms},
      {.id = "support", .step = &Area::OpenSupport},
  });
  return kActions;
}

// Switch and choice rows come from the app, so their actions carry a prefix and are not in the
// table. "switch:x" is therefore unknown to the lookup: it is dropped during the first-profile
// flow and otherwise goes to SetSwitch with its prefix still on. Any other unknown action is
// ignored.
void MembershipParentSettings::OnAction(const std::string& action, const std::string& argument) {
  if (busy_) return;
  bool isSwitch = action.starts_with("switch:");
  bool isChoice = action.starts_with("choice:");
  auto actions = Actions();
  auto row =
      std::find_if(actions.begin(), actions.end(),
                   [&](const ParentSettingsAction& candidate) { return candidate.id == action; });
  bool known = row != actions.end();
  // Has to come before the switch and choice branches, or those would still work while the flow is
  // running.
  if (FlowRunning() && (!known || row->inFlow != ActionInFlow::Allowed)) return;
  if (isSwitch) return SetSwitch(action, argument);
  if (isChoice) return SetChoice(action, argument);
  if (known) Run(*row, argument);
}

// A step runs directly, without the overlay and without setting busy_. Only operations go through
// Observe.
void MembershipParentSettings::Run(const ParentSettingsAction& row, const std::string& argument) {
  if (row.step) return (this->*row.step)(argument);
  // The readiness test runs before the overlay appears and may have effects of its own: one starts
  // the resend cool-down, another starts a different load. A false result ends the action without
  // a message from here.
  if (row.ready && !(this->*row.ready)(argument)) return;
  // The row is captured by reference because the table is static, while the argument is copied
  // because the caller's string may be gone by the time the operation resumes.
  Observe([this, &row, argument](
              engine::CancellationToken token) { return RunOperationAsync(row, argument, token); },
          std::string(row.textKey));
}

engine::Task<void> MembershipParentSettings::RunOperationAsync(const ParentSettingsAction& row,
                                                               std::string argument,
                                                               engine::CancellationToken token) {
  // Taken before the first wait, so that afterwards EnsureAlive can tell whether this object still
  // exists before a member is used.
  auto self = Self();
  // The gate is asked inside the operation, so busy_ is already set and further actions are
  // dropped while the parent answers.
  if (row.gate == ActionGate::ParentGate) {
    bool passed = co_await bindings_->ConfirmParentAsync(token);
    EnsureAlive(self);
    // A parent who does not pass the gate changes nothing and is told nothing.
    if (!passed) co_return;
  }
  // Nothing follows this wait, so no further check of self is needed here; the operations make
  // their own.
  co_await (this->*row.operation)(std::move(argument), token);
}

// Any argument other than "on" switches the sound off.
void MembershipParentSettings::SetSound(const std::string& argument) {
  bindings_->SetSoundEnabled(argument == "on");
  ReRender();
}

void MembershipParentSettings::SetMusic(const std::string& argument) {
  // Music is optional for an app, unlike sound, whose setter Validate requires. That is why only
  // this setter is tested before the call.
  if (bindings_->SetMusicEnabled) bindings_->SetMusicEnabled(argument == "on");
  ReRender();
}

void MembershipParentSettings::PickLanguage(const std::string& label) {
  const auto& languages = bindings_->Languages;
  // Only a label from the app's own list is accepted. Anything else leaves the language as it was.
  if (std::find(languages.begin(), languages.end(), label) == languages.end()) return;
  bindings_->SetLanguage(label);
  // Both the app and the membership texts must know the new language before ReRender, or the page
  // would be drawn again with the old texts.
  MembershipText::SetLanguage(label);
  ReRender();
}

void MembershipParentSettings::ShowSettings(const std::string&) {
  ShowPage(ParentSettingsPage::Settings);
}

void MembershipParentSettings::ShowProfiles(const std::string&) {
  ShowPage(ParentSettingsPage::Profiles);
}

void MembershipParentSettings::ShowHelp(const std::string&) {
  ShowPage(ParentSettingsPage::Help);
}

void MembershipParentSettings::ShowParentAccount(const std::string&) {
  // The page appears at once with what is already known; the e-mail check runs behind it and draws
  // the page again if it succeeds.
  ShowPage(ParentSettingsPage::ParentAccount);
  RefreshEmail();
}

void MembershipParentSettings::CloseArea(const std::string&) {
  Close();
}

void MembershipParentSettings::SelectChild(const std::string& id) {
  // Only a MembershipException counts as a refusal. Any other exception leaves this method.
  try {
    profiles_->Select(id);
  } catch (const MembershipException& refusal) {
    // An id the session does not hold (or a list not loaded): the selection stays as it was.
    engine::Log::Info("[Membership] child profile selection refused: " + refusal.Code());
    ReRender();
    return;
  }
  // Besides telling the listeners, this saves the id that RestoreSelection looks for after a later
  // load.
  NotifySelected(profiles_->Selected());
  ShowPage(ParentSettingsPage::Settings);
}

void MembershipParentSettings::AddChild(const std::string&) {
  if (!SignedIn()) return OpenHostPage(bindings_->ShowSignIn);
  // Signed in is not enough: without a loaded list the form is not opened, and the parent is asked
  // to load the profiles first.
  if (!profiles_->IsLoaded()) {
    View()->SetMessage("Please load your child profiles before adding another.");
    return;
  }
  // Passing no profile opens the form for a new child. The Edit page is used here, while
  // LoadFirstProfileAsync uses First for the flow.
  View()->PresentProfile(Snapshot(), std::nullopt, ProfileFormPage::Edit);
}

void MembershipParentSettings::EditChild(const std::string& id) {
  // The id is looked up in the list held now, so a child that has gone from it, or a list that was
  // not loaded, ends in the message below.
  for (const auto& profile : profiles_->Profiles())
    if (profile.id == id) return View()->PresentProfile(Snapshot(), profile, ProfileFormPage::Edit);
  View()->SetMessage("We couldn’t find that profile. Please reload your profiles.");
}

void MembershipParentSettings::AskDeleteChild(const std::string& id) {
  // Checked before the question is asked: with 0 or 1 profiles the parent gets the message, with 2
  // the question appears.
  if (profiles_->Profiles().size() < 2) return View()->SetMessage(kKeepOneChild);
  // Works on a copy because the shared question is constant and the child's id differs each time.
  // The id travels in argument so that confirm-delete knows which child is meant.
  auto question = kDeleteChildQuestion;
  question.argument = id;
  View()->Confirm(question);
}

void MembershipParentSettings::AskSignOut(const std::string&) {
  View()->Confirm(kSignOutQuestion);
}

void MembershipParentSettings::AskDeleteParent(const std::string&) {
  View()->Confirm(kDeleteParentQuestion);
}

void MembershipParentSettings::SignIn(const std::string&) {
  OpenHostPage(bindings_->ShowSignIn);
}

void MembershipParentSettings::SkipFirstProfile(const std::string&) {
  // The action can also arrive without a flow, and then there is nothing to move out below.
  if (!FlowRunning()) return;
  // Moved out first because EndFlow resets the member. The flow is cancelled last, so whoever
  // waits on it resumes with the deferral recorded, the area hidden and no flow left behind.
  auto flow = std::move(*firstProfile_);
  EndFlow();
  MembershipFirstProfileCheckpoint::DeferForThisSession();
  engine::Log::Info("[Membership] first child profile deferred for this session");
  HideArea();
  flow.TrySetCanceled();
}

void MembershipParentSettings::OpenApp(const std::string& id) {
  const MembershipCollectionApp* app = FindApp(MembershipCollectionRuntime::Current(), id);
  if (!app) return;
  // Choosing the app that is already running just returns to it. Case is ignored here, although
  // the lookup above is exact.
  if (SameIgnoringCase(id, bindings_->AppId)) return Close();
  // An installed app still goes to its store page when the host has set no function to open it.
  if (bindings_->IsAppInstalled(id) && bindings_->OpenInstalledApp)
    return bindings_->OpenInstalledApp(id);
  OpenStorePage(*app);
}

void MembershipParentSettings::GetApp(const std::string& id) {
  if (const MembershipCollectionApp* app = FindApp(MembershipCollectionRuntime::Current(), id))
    OpenStorePage(*app);
}

// An app without a store address, or with one the policy does not allow for the current
// collection, opens nothing and shows no message.
void MembershipParentSettings::OpenStorePage(const MembershipCollectionApp& app) {
  auto url = app.StoreUrl();
  if (url &&
      MembershipCollectionPolicy::AllowsStoreUrl(MembershipCollectionRuntime::Current(), *url))
    bindings_->OpenExternal(*url);
}

void MembershipParentSettings::OpenRateLink(const std::string&) {
  OpenLink(bindings_->RateUrl);
}

void MembershipParentSettings::OpenFacebook(const std::string&) {
  OpenLink(bindings_->FacebookUrl);
}

void MembershipParentSettings::OpenInstagram(const std::string&) {
  OpenLink(bindings_->InstagramUrl);
}

void MembershipParentSettings::OpenPrivacy(const std::string&) {
  OpenLink(bindings_->PrivacyUrl);
}

void MembershipParentSettings::OpenTerms(const std::string&) {
  OpenLink(bindings_->TermsUrl);
}

void MembershipParentSettings::OpenSupport(const std::string&) {
  OpenLink(bindings_->SupportUrl);
}

// The record belongs to the app and is read at each tap, so the link is tested again here and not
// only in Validate. A refused link does nothing.
void MembershipParentSettings::OpenLink(const std::string& link) {
  if (MembershipParentSettingsBindings::IsSafeExternalUrl(link)) bindings_->OpenExternal(link);
}

// A readiness test with an effect: true also starts the next cool-down. If resendAfter_ is 130, a
// tap at 100 is refused and one at 130 passes. Without a resend function the answer is false.
bool MembershipParentSettings::StartResendCooldown(const std::string&) {
  if (!bindings_->ResendVerificationAsync || Now() < resendAfter_) return false;
  // Started before the request, so a failed request also waits out the cool-down.
  resendAfter_ = Now() + kResendCooldownSeconds;
  return true;
}

// During the flow the load must end by completing the flow or showing the first-child form, which
// the plain reload does not do. So the flow's own load is started and false keeps the plain one
// from running as well.
bool MembershipParentSettings::ReloadOutsideFlow(const std::string&) {
  if (!FlowRunning()) return true;
  StartFirstProfileLoad();
  return false;
}

engine::Task<void> MembershipParentSettings::DeleteChildAsync(std::string id,
                                                              engine::CancellationToken token) {
  auto self = Self();
  co_await profiles_->DeleteAsync(std::move(id), token);
  EnsureAlive(self);
  // Read after the deletion because the deleted child may have been the selected one. The
  // listeners get whatever is selected now, or none.
  NotifySelected(profiles_->Selected());
  ShowPage(ParentSettingsPage::Profiles);
}

engine::Task<void> MembershipParentSettings::SignOutAsync(std::string,
                                                          engine::CancellationToken token) {
  auto self = Self();
  co_await bindings_->SignOutAsync(token);
  EnsureAlive(self);
  // Passing none tells the listeners but leaves the saved id in the preferences, so
  // RestoreSelection can find it after a later sign-in.
  NotifySelected(std::nullopt);
  ShowPage(ParentSettingsPage::Settings);
}

engine::Task<void> MembershipParentSettings::DeleteParentAsync(std::string,
                                                               engine::CancellationToken token) {
  auto self = Self();
  // Read before the deletion, since the key may no longer be available once the account is gone.
  // It is removed only after the request succeeds; a failure leaves the saved selection alone.
  auto key = SelectionKey();
  co_await bindings_->DeleteParentAccountAsync(token);
  EnsureAlive(self);
  if (key) {
    engine::Prefs::DeleteKey(*key);
    engine::Prefs::Save();
  }
  NotifySelected(std::nullopt);
  ShowPage(ParentSettingsPage::Settings);
  View()->SetMessage(kDeletionStarted);
}

engine::Task<void> MembershipParentSettings::ResetPasswordAsync(std::string,
                                                                engine::CancellationToken token) {
  auto self = Self();
  std::string email = bindings_->ParentEmail().value_or("");
  // all_of is true for an empty range, so a missing address and one made only of spaces both count
  // as blank.
  bool blank =
      std::all_of(email.begin(), email.end(), [](unsigned char c) { return std::isspace(c) != 0; });
  // Thrown instead of shown directly, so it takes the same path as other failures: RunAsync
  // catches it and Friendly turns the code into text.
  if (blank) throw MembershipException("parent_email_required", 0);
  co_await bindings_->SendPasswordResetAsync(email, token);
  EnsureAlive(self);
  View()->SetMessage(
      "Check your inbox for a password reset link. If it doesn’t arrive, check your spam folder "
      "or try again.");
}

engine::Task<void> MembershipParentSettings::ResendAsync(std::string,
                                                         engine::CancellationToken token) {
  auto self = Self();
  // Called without a test because StartResendCooldown lets the operation start only when this
  // function is set.
  MembershipEmailResendResult result = co_await bindings_->ResendVerificationAsync(token);
  EnsureAlive(self);
  ReRender();
  View()->SetMessage(
      result.Confirmed()
          ? "Your email is already verified."
          : "Verification email requested. Please check your inbox and junk folder.");
  // Runs on its own after this operation, so the overlay does not wait for it.
  RefreshEmail();
}

engine::Task<void> MembershipParentSettings::ReloadProfilesAsync(std::string,
                                                                 engine::CancellationToken token) {
  co_await LoadProfilesAsync(token);
}

// Hides the area before the host page opens, and brings it back with a message if opening throws.
// Only an exception from the call itself is caught, not a later failure inside the host page.
void MembershipParentSettings::OpenHostPage(const std::function<void()>& open) {
  auto* view = View();
  // Read before hiding, so that a failed hand-over can return to the same page.
  ParentSettingsPage page = view->Page();
  view->Hide();
  SetVisible(false);
  try {
    open();
  } catch (...) {
    engine::Log::Info("[Membership] parent area hand-over failed: " +
                      SettingsFailure::Describe(std::current_exception()));
    SetVisible(true);
    // During the flow the parent returns to account recovery instead of the page read above.
    if (FlowRunning())
      view->PresentAccountRecovery(Snapshot());
    else
      view->Present(Snapshot(), page);
    view->SetMessage(kCouldNotOpen);
  }
}

void MembershipParentSettings::RefreshEmail() {
  if (!SignedIn()) return;
  // Started outside Observe, so it neither sets busy_ nor shows the overlay, and the page stays
  // usable meanwhile.
  engine::FireAndForget(RefreshEmailAsync(Self()), "[Membership] e-mail check");
}

engine::Task<void> MembershipParentSettings::RefreshEmailAsync(
    engine::Ref<MembershipParentSettings> self) {
  std::int64_t revision = self->Revision();
  auto token = self->lifetime_.Token();
  // A copy keeps the function alive through the wait even if the controller goes away. If it is
  // unset, the call below throws and the check ends like any failed one.
  auto refresh = self->bindings_->RefreshEmailVerificationAsync;
  try {
    co_await refresh(token);
  } catch (...) {
    // A check that fails changes nothing on the page; the next visit checks again.
    co_return;
  }
  // A result for another session must not redraw the page: started at revision 4 and finished at
  // 5, it is dropped. Self is tested first because Revision needs the object.
  if (!self || token.IsCancellationRequested() || self->Revision() != revision) co_return;
  self->ReRender();
}
