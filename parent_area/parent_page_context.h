#pragma once

#include "parent_area/membership_parent_settings_bindings.h"
#include "parent_area/membership_parent_settings_snapshot.h"
#include "parent_area/parent_choosers.h"
#include "parent_area/parent_view_kit.h"

// What a page's card builders draw from and report to.
struct ParentPageContext {
  const ParentViewKit& kit;
  const MembershipParentSettingsSnapshot& snapshot;
  const MembershipParentSettingsBindings& bindings;
  ParentChoosers& choosers;
};
