#pragma once

#include <string_view>

// The cloud objects a parent's entity may hold: ours, the child list the maker's apps share, and
// the one other app of the maker's whose object we accept by name but never open (a build
// setting).
namespace CloudObjectNames {

inline constexpr std::string_view kHorlune = "horlune";
inline constexpr std::string_view kProfiles = "profiles";
inline constexpr std::string_view kOtherApp = "lunewords";

}  // namespace CloudObjectNames
