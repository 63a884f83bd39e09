/*
 * Keeps one draft of a child's profile and shows it as an editable form or, ahead of a first
 * child, puts a gate card in its place. Begin fills the draft, Build draws it, the avatar buttons
 * and the name field write back into it, and SaveProfile checks it before calling save_. The draft
 * outlives the elements, so a later Build draws the same draft until Begin replaces it. The
 * element pointers last for one build, and the other methods read a null pointer as no form on
 * show.
 */
#include "parent_area/parent_profile_form.h"

#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "membership/accounts/membership_text.h"
#include "parent_area/parent_profile_form_rules.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::Length;
using engine::uitk::TextField;
using Weight = ParentViewKit::Weight;

namespace {

// The texts of the form by how it is used.
struct FormWords {
  const char* eyebrow;
  const char* titleLine1;
  const char* titleLine2;
  const char* copy;
  const char* formTitle;
  const char* save;
};

constexpr FormWords kFirstChild{
    .eyebrow = "HELLO, LITTLE EXPLORER",
    .titleLine1 = "Big adventures.",
    .titleLine2 = "Their own profile.",
    .copy = "Add your first child profile to get started. You can add more children in Settings.",
    .formTitle = "Who’s ready to play?",
    .save = "Save & start playing  →"};
constexpr FormWords kAnotherChild{.eyebrow = "THEIR OWN LITTLE SPACE",
                                  .titleLine1 = "Another child.",
                                  .titleLine2 = "Another adventure.",
                                  .copy = "Choose an avatar and a name they’ll recognise.",
                                  .formTitle = "Add a child",
                                  .save = "Save profile  →"};
constexpr FormWords kExistingChild{.eyebrow = "THEIR OWN LITTLE SPACE",
                                   .titleLine1 = "A little update.",
                                   .titleLine2 = "All their own.",
                                   .copy = "Choose an avatar and a name they’ll recognise.",
                                   .formTitle = "Edit child profile",
                                   .save = "Save profile  →"};

}  // namespace

std::string ParentProfileForm::NewDraftId(const MembershipParentSettingsSnapshot& snapshot,
                                          const MembershipParentSettingsBindings& bindings) {
  // The app's first id is asked for only once the profiles are known to be none. While they are
  // still loading, or when a child exists, the new child gets a random id, and so it does when the
  // app answers with an empty one.
  if (snapshot.ProfilesLoaded && snapshot.Profiles.empty() && bindings.FirstProfileId) {
    std::string id = bindings.FirstProfileId();
    if (!id.empty()) return id;
  }
  return ParentProfileFormRules::NewProfileId();
}

void ParentProfileForm::Begin(const MembershipParentSettingsSnapshot& snapshot,
                              const MembershipParentSettingsBindings& bindings,
                              const std::optional<ParentChildProfile>& existing) {
  // A fresh draft drops an earlier demand to sign in, so RequireSignIn has to come after Begin to
  // have an effect.
  profileNeedsSignIn_ = false;
  creating_ = !existing;
  // Editing works on a copy, so the caller's profile stays as it was until the save. A new child
  // starts with hasAge false, which tells this 0 from a real age of 0.
  draft_ = existing ? existing->Copy()
                    : ParentChildProfile{.id = NewDraftId(snapshot, bindings),
                                         .name = "",
                                         .age = 0,
                                         .avatar = 0,
                                         .hasAge = false};
  hasDraft_ = true;
}

void ParentProfileForm::Forget() {
  childName_ = nullptr;
  childAge_ = nullptr;
  formMessage_ = nullptr;
}

Element* ParentProfileForm::Build(Element& parent, ParentSettingsPage page,
                                  const MembershipParentSettingsSnapshot& snapshot,
                                  const MembershipParentSettingsBindings& bindings) {
  // Goes first because the gate card sets none of these pointers: they stay null, so SetMessage
  // returns false and SaveProfile does nothing while that card stands.
  Forget();
  if (page == ParentSettingsPage::FirstProfile && (!snapshot.ProfilesLoaded || profileNeedsSignIn_))
    return BuildGateCard(parent);
  // Without a Begin the form is for a new child. hasDraft_ then stays true, so building again
  // keeps the draft and its id.
  if (!hasDraft_) Begin(snapshot, bindings, std::nullopt);
  return BuildForm(parent, page);
}

Element* ParentProfileForm::BuildGateCard(Element& parent) {
  Element* flow = parent.Add<Element>();
  flow->AddClass("jx-flow");
  Element* card = flow->Add<Element>();
  ParentViewKit::AddClasses(*card, {"jx-card", "jx-form"});
  bool signIn = profileNeedsSignIn_;
  kit_.Text(*card, signIn ? "Let’s reconnect your account" : "Let’s load your child profiles",
            {"jx-form-title"}, Weight::Bold);
  kit_.Text(*card,
            signIn ? "Sign in to your parent account to continue setting up your child’s profile."
                   : "We’ll check for existing profiles before creating a new one.",
            {"jx-small"});
  // The tap reads profileNeedsSignIn_ anew instead of using signIn. If RequireSignIn is called
  // while the card still says "Try again", the tap already sends "signin".
  kit_.ButtonOf(*card, signIn ? "Sign in" : "Try again", {"jx-primary"},
                [this] { kit_.Send(profileNeedsSignIn_ ? "signin" : "reload-profiles"); });
  // Going on without a profile is offered only while the profiles have not loaded, not when the
  // account needs a sign-in.
  if (!signIn) {
    Button* skip = kit_.ButtonOf(*card, "Continue for now", {"jx-footer-link", "jx-text-link"},
                                 [this] { kit_.Send("skip-first-profile"); });
    skip->SetName("parent-first-profile-skip");
    skip->inlineStyle().alignSelf = engine::uitk::Align::Center;
    skip->inlineStyle().margin[engine::uitk::kTop] = Length::Px(12);
  }
  return flow;
}

Element* ParentProfileForm::BuildForm(Element& parent, ParentSettingsPage page) {
  // The page is tested before creating_: FirstProfile gets the welcome words whatever creating_
  // says, and creating_ only separates adding from editing elsewhere.
  const FormWords& words = page == ParentSettingsPage::FirstProfile ? kFirstChild
                           : creating_                              ? kAnotherChild
                                                                    : kExistingChild;
  Element* flow = parent.Add<Element>();
  flow->AddClass("jx-flow");
  Element* intro = flow->Add<Element>();
  intro->AddClass("jx-intro");
  kit_.Text(*intro, words.eyebrow, {"jx-eyebrow"}, Weight::Bold);
  kit_.Text(*intro, words.titleLine1, {"jx-flow-title"}, Weight::Bold);
  kit_.Text(*intro, words.titleLine2, {"jx-flow-title", "jx-purple"}, Weight::Bold);
  kit_.Text(*intro, words.copy, {"jx-flow-copy"});
  Element* hero = intro->Add<Element>();
  hero->AddClass("jx-hero-avatars");
  for (int index : {0, 2, 4}) ParentViewKit::Avatar(*hero, index);

  Element* card = flow->Add<Element>("parent-profile-form");
  ParentViewKit::AddClasses(*card, {"jx-card", "jx-form"});
  kit_.Text(*card, words.formTitle, {"jx-form-title"}, Weight::Bold);
  BuildFields(*card);
  formMessage_ = kit_.Verbatim(*card, "", {"jx-error"});
  formMessage_->SetName("parent-profile-error");
  // The line is in place from the start but hidden, so SetMessage only has to fill and show it.
  ParentViewKit::SetShown(*formMessage_, false);
  Button* save =
      kit_.ButtonOf(*card, words.save, {"jx-primary", "jx-save"}, [this] { SaveProfile(); });
  save->SetName("parent-save-profile");
  kit_.Text(*card, "You can change these details later.", {"jx-small", "jx-profile-note"});
  if (!creating_) {
    // The id is copied into the callback, so the button keeps meaning the profile it was built for
    // even if a later Begin changes the draft.
    std::string id = draft_.id;
    kit_.Underlined(*card, "Delete profile", {}, [this, id] { kit_.Send("delete", id); });
  }
  return flow;
}

void ParentProfileForm::BuildFields(Element& card) {
  kit_.Text(card, "Choose an avatar", {"jx-field-label", "jx-avatar-label"});
  Element* options = card.Add<Element>();
  options->AddClass("jx-avatar-options");
  for (int i = 0; i < 5; ++i) {
    Button* option = kit_.ButtonOf(*options, "", {"jx-avatar-option"},
                                   [this, options, i] { PickAvatar(*options, i); });
    // Names count from 0 and tooltips from 1: the first option is "parent-avatar-0" with the tip
    // "Choose avatar 1". PickAvatar finds its option by this name, so the two must change
    // together.
    option->SetName("parent-avatar-" + std::to_string(i));
    ParentViewKit::SetTooltip(*option, "Choose avatar " + std::to_string(i + 1));
    ParentViewKit::Avatar(*option, i);
    // A stored avatar outside 0 to 4 leaves all five options unmarked.
    option->EnableClass("jx-avatar-selected", i == draft_.avatar);
  }
  Element* pair = card.Add<Element>();
  pair->AddClass("jx-field-pair");
  childName_ = pair->Add<TextField>(MembershipText::T("Name or nickname"), "parent-child-name");
  childName_->SetMaxLength(ParentProfileFormRules::kNameMax);
  childName_->SetValue(draft_.name);
  childName_->AddClass("jx-field");
  // Connected after SetValue, so filling in the draft's name does not run the handler. Each change
  // goes into the draft, so a rebuilt form shows the name as typed.
  childName_->ValueChanged.Connect([this](const std::string& typed) { draft_.name = typed; });
  childAge_ = pair->Add<TextField>(MembershipText::T("Age (optional)"), "parent-child-age");
  childAge_->SetMaxLength(ParentProfileFormRules::kAgeMax);
  // An age of 0 shows as "0" when hasAge is set and as a blank field when it is not.
  childAge_->SetValue(draft_.hasAge ? std::to_string(draft_.age) : "");
  ParentViewKit::AddClasses(*childAge_, {"jx-field", "jx-age-field"});
}

void ParentProfileForm::PickAvatar(Element& options, int index) {
  draft_.avatar = index;
  // Goes through all the options and not just the tapped one, so the former choice loses its mark.
  for (const auto& option : options.children())
    option->EnableClass("jx-avatar-selected",
                        option->name() == "parent-avatar-" + std::to_string(index));
}

bool ParentProfileForm::SetMessage(std::string_view english) {
  if (!formMessage_) return false;
  // An empty text clears and hides the line, and still returns true because the form is there.
  formMessage_->SetText(english.empty() ? std::string() : MembershipText::T(english));
  ParentViewKit::SetShown(*formMessage_, !english.empty());
  return true;
}

void ParentProfileForm::EndTextEditing() {
  for (TextField* field : {childName_, childAge_}) {
    if (!field) continue;
    // Focus is dropped only when it is on this field, so another focused element of the panel
    // keeps it.
    if (auto* panel = field->panel(); panel && panel->focused() == field) panel->Focus(nullptr);
  }
}

void ParentProfileForm::SaveProfile() {
  // childAge_ needs no check of its own: both fields are set in BuildFields and cleared in Forget.
  if (kit_.busy() || !childName_) return;
  EndTextEditing();
  auto outcome = ParentProfileFormRules::Check(draft_, childName_->value(), childAge_->value());
  // The trimmed name is kept even when the check fails, while the rest of the draft is replaced
  // only after it passes.
  draft_.name = outcome.profile.name;
  if (!outcome.ok()) {
    SetMessage(outcome.message);
    return;
  }
  draft_ = outcome.profile;
  // The receiver gets its own copy, and creating_ tells it a new child from an edited one.
  if (save_) save_(draft_.Copy(), creating_);
}
