#pragma once

#include "engine/uitk/element.h"
#include "parent_area/membership_parent_settings_bindings.h"
#include "parent_area/parent_view_kit.h"

// The Settings page's list of the maker's apps from the app collection: each with its icon, its
// name and a store button, "Open" for this app and installed ones, "Get" for the others.
class ParentAppLibrary {
 public:
  static void Render(const ParentViewKit& kit, const MembershipParentSettingsBindings& bindings,
                     engine::uitk::Element& tiles);
  // This app itself (its id in any letter case), else what the app's installed test says.
  static bool Installed(const MembershipParentSettingsBindings& bindings, const std::string& id);
};
