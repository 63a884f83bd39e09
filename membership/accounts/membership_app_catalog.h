#pragma once

#include <optional>
#include <string_view>
#include <vector>

#include "membership/accounts/membership_catalog_app.h"

// The maker's apps that share one parent account, compiled in and never changed at run time.
// Lookups return the first matching row, or none.
class MembershipAppCatalog {
 public:
  // Eight rows in a fixed order; the sixth is this game.
  static const std::vector<MembershipCatalogApp>& Apps();

  // By id, ignoring letter case.
  static const MembershipCatalogApp* Find(std::optional<std::string_view> appId);
  // Exact matches.
  static const MembershipCatalogApp* FindByBundle(std::optional<std::string_view> bundleId);
  static const MembershipCatalogApp* FindByAndroidPackage(std::optional<std::string_view> package);
  static bool IsEnabled(std::optional<std::string_view> appId);
};
