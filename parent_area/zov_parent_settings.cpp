#include "parent_area/zov_parent_settings.h"

#include "app/root/parent_area_hooks.h"
#include "membership/membership_runtime.h"

void ZovParentSettings::Install() {
  if (!MembershipRuntime::IsConfigured()) return;
  ParentAreaHooks::Install(&ZovParentSettings::OpenAlreadyGated, &ZovParentSettings::OpenProfiles);
}

bool ZovParentSettings::OpenAlreadyGated() {
  return false;
}

bool ZovParentSettings::OpenProfiles() {
  return false;
}
