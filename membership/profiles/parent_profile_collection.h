#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "membership/profiles/parent_child_profile.h"

// The parent's child list as the cloud object "profiles" holds it, shared by the maker's apps:
// the children and the markers of the apps that already brought their older players in.
struct ParentProfileCollection {
  static constexpr std::int32_t kCurrentVersion = 2;
  static constexpr std::size_t kMaxProfiles = 20;
  static constexpr std::size_t kMaxImportedApps = 20;

  std::int32_t schemaVersion = kCurrentVersion;
  std::vector<ParentChildProfile> profiles;
  std::vector<std::string> importedApps;

  static ParentProfileCollection Empty() { return {}; }

  // Fails with "profiles_invalid" unless value is a valid list of the current schema.
  static void Validate(const ParentProfileCollection& value);
  // Validates, then one compact JSON object with exactly the three keys.
  std::string ToJson() const;
  // Checks the raw text like every cloud object, reads it, moves schema 1 on and validates.
  static ParentProfileCollection FromJson(const std::string& json);
};
