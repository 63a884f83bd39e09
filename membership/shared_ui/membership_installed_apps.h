#pragma once

#include <optional>
#include <string>
#include <string_view>

// Which of the maker's catalog apps can be opened here, and opening it. The only app this test
// can find is the running one.
class MembershipInstalledApps {
 public:
  // The bundle id of the catalog row of `appId`; none without a row.
  static std::optional<std::string> Scheme(std::string_view appId);
  // True only when the scheme exists and is, letter for letter, the running app's identifier.
  static bool IsInstalled(std::string_view appId);
  // Opens scheme + "://" through the link opener when the app counts as installed.
  static void Open(std::string_view appId);
};
