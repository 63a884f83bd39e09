#include "parent_area/zov_parent_settings.h"

bool ZovParentSettings::OpenAlreadyGated() {
  return false;
}

bool ZovParentSettings::OpenProfiles() {
  return false;
}
