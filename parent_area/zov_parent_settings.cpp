#include "parent_area/zov_parent_settings.h"

#include "app/root/parent_area_hooks.h"

void ZovParentSettings::Install() {
  ParentAreaHooks::Install(&ZovParentSettings::OpenAlreadyGated, &ZovParentSettings::OpenProfiles);
}

bool ZovParentSettings::OpenAlreadyGated() {
  return false;
}

bool ZovParentSettings::OpenProfiles() {
  return false;
}
