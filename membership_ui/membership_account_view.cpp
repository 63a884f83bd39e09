/*
 * Shows the account card and turns what the user types and clicks into actions for its controller.
 * Present takes the account facts, builds the element tree when it is absent or stale, and picks a
 * mode when something changed; Show then applies that mode's visibility and texts. Send validates
 * the fields and passes the action, trimmed e-mail and password to ActionRequested, while SetState
 * brings back the busy flag and status. Calls such as SetState and Hide check for the tree, so
 * they may come before the first Present.
 */
#include "membership_ui/membership_account_view.h"

#include <array>
#include <utility>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/uitk/button.h"
#include "engine/uitk/label.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "membership/accounts/membership_text.h"
#include "membership/transport/membership_text_measure.h"
#include "membership_ui/membership_account_elements.h"
#include "membership/collection/membership_collection_policy.h"
#include "membership/collection/membership_collection_runtime.h"
#include "membership/operation/membership_operation_view.h"
#include "membership_ui/membership_secret.h"

using account_elements::SetLinkText;
using account_elements::Visible;

namespace {

// These limits apply to newly chosen passwords. Signing in only requires a non-empty one, so an
// existing shorter password is not refused here.
constexpr std::size_t kMinNewPassword = 6;
constexpr std::size_t kMaxNewPassword = 100;
constexpr char kBusyTitle[] = "Connecting your account";
constexpr char kBusyBody[] =
    "We're securely updating your Pellmoor + account. Please keep the app open.";

// What each mode shows at the top of the card and on its submit button, and what that button
// sends.
struct ModeRow {
  std::string_view mode;
  std::string_view title;
  std::string_view subtitle;
  std::string_view eyebrow;
  std::string_view submit;
  std::string_view action;
};

// The sign-in row has to stay first: RowOf returns the front row for a mode it does not find.
constexpr std::array kModes{
    ModeRow{.mode = "email",
            .title = "Welcome back!",
            .subtitle = "Sign in to Pellmoor +",
            .eyebrow = "Pellmoor +",
            .submit = "Sign in  →",
            .action = "email-signin"},
    ModeRow{.mode = "create",
            .title = "Create your parent account",
            .subtitle = "",
            .eyebrow = "Pellmoor +",
            .submit = "Create account",
            .action = "email-create"},
    ModeRow{.mode = "reset",
            .title = "Reset your password",
            .subtitle = "Sign in to Pellmoor +",
            .eyebrow = "Pellmoor +",
            .submit = "Send reset link  →",
            .action = "reset-password"},
    ModeRow{.mode = "add-email",
            .title = "Add email login",
            .subtitle = "Keep your account and progress. Use one email across the included apps.",
            .eyebrow = "KEEP YOUR EXISTING ACCOUNT",
            .submit = "Save email and password  →",
            .action = "email-add"},
    ModeRow{.mode = "manage",
            .title = "Your account",
            .subtitle = "Manage your parent account.",
            .eyebrow = "Pellmoor +",
            .submit = "Sign in  →",
            .action = "email-signin"},
};

const ModeRow& RowOf(std::string_view mode) {
  for (const ModeRow& row : kModes)
    if (row.mode == mode) return row;
  return kModes.front();
}

struct HintRow {
  MembershipEmailVerification state;
  std::string_view hint;
};

constexpr std::array kHints{
    HintRow{MembershipEmailVerification::Missing,
            "Your account is ready. A verification email is on its way."},
    HintRow{MembershipEmailVerification::Unverified,
            "Please verify your email using the link in your inbox. You can keep playing."},
    HintRow{MembershipEmailVerification::Pending,
            "Please verify your email using the link in your inbox. You can keep playing."},
    HintRow{MembershipEmailVerification::Confirmed, "Email verified."},
    HintRow{MembershipEmailVerification::Checking, "Checking email status…"},
};

constexpr std::string_view kUnknownHint =
    "Email verification is temporarily unavailable. You can keep playing and check again later.";

std::string_view HintOf(MembershipEmailVerification state) {
  for (const HintRow& row : kHints)
    if (row.state == state) return row.hint;
  return kUnknownHint;
}

bool StartsWith(std::string_view text, std::string_view prefix) {
  return text.substr(0, prefix.size()) == prefix;
}

}  // namespace

MembershipAccountView* MembershipAccountView::Create(engine::Transform* parent) {
  engine::GameObject* object = engine::GameObject::Create(kObjectName);
  if (parent) object->transform().SetParent(parent);
  object->AddComponent<engine::uitk::Panel>();
  return object->AddComponent<MembershipAccountView>();
}

// A root counts only for the generation it was built in. If that was generation 3 and the panel is
// now at 4, the stored element pointers are treated as stale and Present builds again.
bool MembershipAccountView::TreeBuilt() const {
  return panel_ && builtRoot_ && builtGeneration_ == panel_->rootGeneration();
}

void MembershipAccountView::Present(bool isSignedIn, bool preferCreation, bool needsEmailLogin,
                                    bool allowAccountCreation, bool allowClose) {
  // Read before SetActive below, which would make an inactive object look as if it had been
  // showing.
  const bool wasHidden = !visible_ || !gameObject().activeSelf();
  const bool create = allowAccountCreation && !needsEmailLogin && !isSignedIn;
  const bool changed = signedIn_ != isSignedIn || emailSetup_ != needsEmailLogin ||
                       canCreate_ != create || canClose_ != allowClose;
  signedIn_ = isSignedIn;
  emailSetup_ = needsEmailLogin;
  canCreate_ = create;
  canClose_ = allowClose;
  gameObject().SetActive(true);
  if (!panel_) panel_ = GetComponent<engine::uitk::Panel>();
  const bool fresh = !TreeBuilt();
  if (fresh) Build();
  // A signed-out user keeps the form in use when a lesser fact changes: in "reset", a new
  // canClose_ leaves the card in "reset" and does not jump to sign-in. "create" is kept only while
  // creation is still allowed.
  const bool keep = !fresh && !wasHidden && !emailSetup_ && !signedIn_ &&
                    (mode_ == "email" || mode_ == "reset" || (mode_ == "create" && canCreate_));
  // The caller may repeat Present every frame. Unchanged facts skip Show, which would otherwise
  // wipe the password while it is being typed. A requested mode beats the other choices below.
  if (changed || fresh || wasHidden) {
    std::string target = requestedMode_ ? *requestedMode_
                         : keep         ? mode_
                         : emailSetup_  ? "add-email"
                         : signedIn_    ? "manage"
                         : preferCreation ? "create"
                                          : "signin";
    Show(target);
  }
  Visible(*builtRoot_, true);
  visible_ = true;
}

void MembershipAccountView::Show(std::string_view next) {
  EndEditing();
  // "signin" is an alias of the "email" mode, and either create name falls back to it when
  // creation is not allowed. With canCreate_ set, "create-choice" becomes "create"; a name without
  // a row also ends as "email".
  if (next == "signin" || ((next == "create" || next == "create-choice") && !canCreate_))
    mode_ = "email";
  else if (next == "create-choice")
    mode_ = "create";
  else
    mode_ = std::string(RowOf(next).mode == next ? next : "email");
  if (!TreeBuilt()) return;
  ClearPassword();
  // lastStatus_ is left as it is, so a following SetState with the same status does not bring the
  // message back after a change of form.
  message_->SetText("");
  Visible(*message_, false);
  engine::Log::Info("[Membership] account card: " + mode_);
  ApplyModeVisibility();
  ApplyModeTexts();
  Fit();
}

void MembershipAccountView::ApplyModeVisibility() {
  const bool manage = mode_ == "manage";
  Visible(*choices_, false);
  Visible(*form_, !manage);
  Visible(*passwordRow_, mode_ != "reset");
  Visible(*forgot_, mode_ == "email");
  Visible(*switchRow_, (mode_ == "email" || mode_ == "create") && canCreate_);
  Visible(*manage_, manage);
  Visible(*back_, mode_ == "add-email" || mode_ == "reset" || (mode_ == "email" && emailSetup_));
  Visible(*close_, canClose_);
  Visible(*signOut_, true);
  // The back link heads the card, except in add-email where it follows the form. A move, not a
  // removal: opened from another screen's click, the card is built while that click is being
  // delivered, when removals wait. A move counts its place among the others, without itself.
  const int formAt = form_->IndexInParent();
  // With the link at 0 and the form at 3, taking the link out shifts the form to 2, so place 3 is
  // right behind it. With the link at 5 the form stays at 3, and the place is 4.
  back_->MoveTo(*card_, mode_ != "add-email"                   ? 0
                        : back_->IndexInParent() < formAt ? formAt
                                                          : formAt + 1);
}

void MembershipAccountView::ApplyModeTexts() {
  const ModeRow& row = RowOf(mode_);
  SetLinkText(*back_, mode_ == "add-email"                 ? "Sign in instead"
                      : mode_ == "email" && emailSetup_ ? "Back to email setup"
                                                        : "Back to sign in");
  title_->SetText(MembershipText::T(row.title));
  subtitle_->SetText(row.subtitle.empty() ? "" : MembershipText::T(row.subtitle));
  eyebrow_->SetText(MembershipText::T(row.eyebrow));
  submit_->SetText(MembershipText::T(row.submit));
  switchLabel_->SetText(
      MembershipText::T(mode_ == "create" ? "Already have an account?" : "Need an account?"));
  SetLinkText(*switchButton_, mode_ == "create" ? "Sign in" : "Create account");
  footer_->SetText(mode_ == "add-email" ? MembershipText::T("This updates your existing account.")
                                        : "");
  welcomeTitle_->SetText(MembershipText::T("One account.\nA world of play."));
  // Built once in the language of the day; a language change reaches them here too.
  email_->SetLabel(MembershipText::T("Email address"));
  password_->SetLabel(MembershipText::T("Password"));
  SetLinkText(*forgot_, "Forgot password?");
  SetLinkText(*signOut_, "Sign out");
  close_->SetTooltip(MembershipText::T("Close sign in"));
  description_->SetText(MembershipText::T(kDescription));
}

// From "email" the link is shown only during email setup and leads back to "add-email"; from
// "add-email" it leads to "email", so the user can go to and fro between the two.
void MembershipAccountView::Back() {
  if (mode_ == "reset" || mode_ == "add-email")
    Show("email");
  else
    Show(emailSetup_ ? "add-email" : "email");
}

void MembershipAccountView::Submit() {
  Send(RowOf(mode_).action);
}

void MembershipAccountView::Switch() {
  // A leftover request from ShowSignIn would win at the next mode choice in Present and pull the
  // user off the form just picked.
  requestedMode_.reset();
  Show(mode_ == "create" ? "signin" : "create");
}

void MembershipAccountView::Send(std::string_view action) {
  // Send is public, so actions the card is not offering at the moment, such as closing or creating
  // an account, are refused here as well.
  if (busy_ || (action == "close" && !canClose_) || action == "apple-create" ||
      action == "apple-signin" || (action == "email-create" && !canCreate_))
    return;
  if (!TreeBuilt()) return;
  const std::string email = MembershipTextMeasure::Trim(email_->value());
  std::string password = password_->value();
  EndEditing();
  if (action == "reset-password" || StartsWith(action, "email-")) {
    // "ab" has no '@' and "@b" has it at 0, so both are refused; "a@b" passes. This catches typing
    // slips and does not prove the address valid.
    const std::size_t at = email.find('@');
    std::string refusal;
    if (email.empty() || at == 0 || at == std::string::npos) {
      refusal = "Please enter your email address.";
    } else if (action != "reset-password" && password.empty()) {
      refusal = "Please enter your password.";
    } else if (action == "email-create" || action == "email-add") {
      // Counted in UTF-16 units and not in the string's bytes: 5 is refused, 6 and 100 pass, 101
      // is refused.
      const std::size_t units = MembershipTextMeasure::Utf16Units(password);
      if (units < kMinNewPassword || units > kMaxNewPassword)
        refusal = "Use a password between 6 and 100 characters.";
    }
    if (!refusal.empty()) {
      MembershipSecret::Wipe(password);
      SetMessage(refusal);
      return;
    }
  }
  // The field is emptied before the handler runs, so the password lives on only in the copy handed
  // over.
  ClearPassword();
  if (ActionRequested)
    ActionRequested(std::string(action), email, std::move(password));
  else
    MembershipSecret::Wipe(password);
}

void MembershipAccountView::SetState(bool isBusy, const std::optional<std::string>& status) {
  if (!TreeBuilt()) return;
  std::string shown;
  if (isBusy) {
    // The overlay is touched only when busy_ changes, so repeated calls with the same flag neither
    // begin nor finish it twice.
    if (!busy_) MembershipOperationView::Begin(this, kBusyTitle, kBusyBody, OnlyIfIdle::Yes);
    busy_ = true;
  } else {
    if (busy_) MembershipOperationView::Finish(this);
    busy_ = false;
    shown = status.value_or("");
  }
  // Comparing with the last status keeps a repeated call from overwriting a refusal that Send put
  // up. A busy step shows an empty status in between, so the same failure twice in a row is
  // displayed again.
  if (shown != lastStatus_) {
    lastStatus_ = shown;
    SetMessage(shown);
  }
  // The cast gives the list a single element type, without which it would not compile. The close
  // and sign-out buttons are not listed, but Send drops their actions while busy_ is set.
  for (engine::uitk::Element* element : {choices_, form_, switchRow_, static_cast<engine::uitk::Element*>(back_)})
    element->SetEnabled(!busy_);
}

void MembershipAccountView::SetMessage(const std::string& text) {
  if (!TreeBuilt()) return;
  const std::string shown = text.empty() ? "" : MembershipText::T(text);
  message_->SetText(shown);
  Visible(*message_, !MembershipTextMeasure::IsBlank(shown));
  Fit();
}

void MembershipAccountView::SetEmailVerification(MembershipEmailVerification state) {
  verification_ = state;
  if (TreeBuilt()) verificationHint_->SetText(MembershipText::T(HintOf(state)));
}

void MembershipAccountView::Hide() {
  MembershipOperationView::Close(this);
  EndEditing();
  requestedMode_.reset();
  ClearPassword();
  ClearEmail();
  visible_ = false;
  if (TreeBuilt()) Visible(*builtRoot_, false);
}

void MembershipAccountView::ShowSignIn() {
  // Remembered as well as shown, so that the next Present does not replace sign-in with
  // "add-email" or "manage".
  requestedMode_ = "signin";
  if (visible_ && TreeBuilt()) Show("signin");
}

void MembershipAccountView::EndEditing() {
  // A desktop has no on-screen keyboard to close; the fields only give up the focus.
  if (!panel_) return;
  engine::uitk::Element* focused = panel_->focused();
  if (focused && (focused == email_ || focused == password_)) panel_->Focus(nullptr);
}

void MembershipAccountView::SetExternalNavigationBlocked(bool blocked) {
  if (blocked) EndEditing();
  if (TreeBuilt()) builtRoot_->SetEnabled(!blocked, false);
}

void MembershipAccountView::OpenCollectionApp(const std::string& link) {
  // The link is checked at the click against the current collection, and one that the policy does
  // not allow is not passed to the handler.
  if (busy_ ||
      !MembershipCollectionPolicy::AllowsStoreUrl(MembershipCollectionRuntime::Current(), link))
    return;
  EndEditing();
  if (AppStoreRequested) AppStoreRequested(link);
}

// The field's own buffer is overwritten before it is emptied, so the typed password does not
// stay behind in memory the field frees or reuses.
void MembershipAccountView::ClearPassword() {
  if (!password_) return;
  if (!password_->value().empty()) password_->SetValue(std::string(password_->value().size(), '\0'));
  password_->SetValue("");
}

void MembershipAccountView::ClearEmail() {
  if (email_) email_->SetValue("");
}

void MembershipAccountView::OnLanguageChanged() {
  if (!TreeBuilt()) return;
  MembershipText::Apply(builtRoot_, false);
  MembershipText::Apply(welcomeTitle_, true);
  MembershipText::Apply(title_, true);
  // Show sets the texts that depend on the mode again; it also empties the password field.
  if (visible_) Show(mode_);
}

void MembershipAccountView::OnDestroy() {
  MembershipOperationView::Close(this);
  ClearPassword();
  // The controller's handler captures a pointer to the controller, so it is let go together with
  // the view.
  ActionRequested = nullptr;
  languageChanged_ = engine::Connection();
}
