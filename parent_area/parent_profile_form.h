#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/uitk/element.h"
#include "engine/uitk/label.h"
#include "engine/uitk/text_field.h"
#include "membership/profiles/parent_child_profile.h"
#include "parent_area/membership_parent_settings_bindings.h"
#include "parent_area/membership_parent_settings_snapshot.h"
#include "parent_area/parent_settings_page.h"
#include "parent_area/parent_view_kit.h"

// The child profile form of the pages FirstProfile and EditProfile: five avatars, a name and an
// optional age, checked before the profile is handed on. Before a first child can be made the
// profiles must have loaded (or the parent must sign in again); until then a small card stands
// in for the form.
class ParentProfileForm {
 public:
  using Save = std::function<void(const ParentChildProfile& profile, bool creating)>;

  ParentProfileForm(const ParentViewKit& kit, Save save) : kit_(kit), save_(std::move(save)) {}

  // A copy of `existing` to edit, or a new child.
  void Begin(const MembershipParentSettingsSnapshot& snapshot,
             const MembershipParentSettingsBindings& bindings,
             const std::optional<ParentChildProfile>& existing);
  void RequireSignIn() { profileNeedsSignIn_ = true; }

  // Builds the page into `parent` and returns the element that takes input (the view's body).
  engine::uitk::Element* Build(engine::uitk::Element& parent, ParentSettingsPage page,
                               const MembershipParentSettingsSnapshot& snapshot,
                               const MembershipParentSettingsBindings& bindings);
  // Forgets the elements of the last build (a render removes them).
  void Forget();
  // False when the form is not shown (the gate card has no message line of its own).
  bool SetMessage(std::string_view english);
  void EndTextEditing();
  // Checks the entries and hands a copy of the profile on; messages go into the form's line.
  void SaveProfile();

  const ParentChildProfile& draft() const { return draft_; }
  bool creating() const { return creating_; }
  bool profileNeedsSignIn() const { return profileNeedsSignIn_; }
  bool shown() const { return childName_ != nullptr; }

  static std::string NewDraftId(const MembershipParentSettingsSnapshot& snapshot,
                                const MembershipParentSettingsBindings& bindings);

 private:
  engine::uitk::Element* BuildGateCard(engine::uitk::Element& parent);
  engine::uitk::Element* BuildForm(engine::uitk::Element& parent, ParentSettingsPage page);
  void BuildFields(engine::uitk::Element& card);
  void PickAvatar(engine::uitk::Element& options, int index);

  const ParentViewKit& kit_;
  Save save_;
  ParentChildProfile draft_;
  bool hasDraft_ = false;
  bool creating_ = true;
  bool profileNeedsSignIn_ = false;
  engine::uitk::TextField* childName_ = nullptr;
  engine::uitk::TextField* childAge_ = nullptr;
  engine::uitk::Label* formMessage_ = nullptr;
};
