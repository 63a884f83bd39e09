#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "membership/profiles/parent_child_profile.h"
#include "parent_area/membership_parent_settings_bindings.h"
#include "parent_area/membership_parent_settings_snapshot.h"
#include "parent_area/parent_settings_confirmation.h"
#include "parent_area/parent_settings_page.h"

// Which page the child profile form opens on.
enum class ProfileFormPage : bool { Edit, First };

// The drawing side of the parent area as its controller sees it. The view keeps no business
// state: it draws what it is handed and reports every tap back through its two outlets.
class IParentSettingsView : public engine::Component {
 public:
  using ActionHandler = std::function<void(const std::string& action, const std::string& argument)>;
  using ProfileSaveHandler = std::function<void(const ParentChildProfile& profile, bool creating)>;

  // Each outlet holds one handler; setting it replaces the last. The view drops what it would
  // send while busy or while no handler is set.
  ActionHandler ActionRequested;
  ProfileSaveHandler ProfileSaveRequested;

  virtual ParentSettingsPage Page() const = 0;
  virtual bool IsVisible() const = 0;

  // Stores the snapshot and the page, shows the view and draws the page.
  virtual void Present(const MembershipParentSettingsSnapshot& snapshot,
                       ParentSettingsPage page) = 0;
  // Stores the snapshot; redraws only when visible and not on a form page.
  virtual void UpdateSnapshot(const MembershipParentSettingsSnapshot& snapshot) = 0;
  // Opens the child profile form for a copy of existing, or for a new child without one. Clears
  // the sign-in request of the first-profile page.
  virtual void PresentProfile(const MembershipParentSettingsSnapshot& snapshot,
                              const std::optional<ParentChildProfile>& existing,
                              ProfileFormPage page) = 0;
  // Presents FirstProfile asking the parent to sign in again instead of offering the form.
  virtual void PresentAccountRecovery(const MembershipParentSettingsSnapshot& snapshot) = 0;
  // Hides the view, keeping what it built, its snapshot, page and the profile being edited.
  virtual void Hide() = 0;
  // One message line, an English text the view looks up; empty hides the line.
  virtual void SetMessage(std::string_view text) = 0;
  // While busy the view ignores every click and key.
  virtual void SetBusy(bool busy) = 0;
  virtual void Confirm(const ParentSettingsConfirmation& confirmation) = 0;
};

// Makes the view under the area's object; the view keeps the bindings for its whole life.
using ParentSettingsViewFactory = std::function<IParentSettingsView*(
    engine::GameObject& area, std::shared_ptr<MembershipParentSettingsBindings> bindings)>;
