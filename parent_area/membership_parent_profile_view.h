#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "membership/profiles/parent_child_profile.h"
#include "parent_area/membership_parent_settings_view.h"

// A stand-alone first-child screen for a host that stores the first child itself: the parent
// area's profile form on its own, handing the checked profile to the host.
class MembershipParentProfileView : public engine::Component {
 public:
  // The simple outlet: the name and the age (0 without one).
  std::function<void(const std::string& name, std::int32_t age)> SaveRequested;
  // The full outlet, preferred when both are set.
  std::function<void(const ParentChildProfile& profile)> ProfileSaveRequested;

  static MembershipParentProfileView* Create(engine::GameObject& parent);

  // Shows the form for a new first child; false hides it. A second call keeps what was typed.
  void Present(bool required);
  // The host's progress and result in the form's message line.
  void SetState(bool busy, std::string_view status);
  void Hide();
  MembershipParentSettingsView* view() const { return view_; }

 private:
  void Forward(const ParentChildProfile& profile);

  MembershipParentSettingsView* view_ = nullptr;
};
