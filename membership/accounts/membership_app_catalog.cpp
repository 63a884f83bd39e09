#include "membership/accounts/membership_app_catalog.h"

#include <algorithm>
#include <string>

#include "engine/platform/app_info.h"

namespace {

// Build settings: the maker's apps as the stores know them. This game's Android package is the
// app identifier itself, so that the runtime's package check holds by construction.
std::vector<MembershipCatalogApp> BuildApps() {
  return {
      {"wordMeadow", "com.pellmoor.wordmeadow", "1650000001", "Word Meadow",
       "com.pellmoor.wordmeadow"},
      {"numberHarbor", "com.pellmoor.numberharbor", "1650000002", "Number Harbor",
       "com.pellmoor.numberharbor"},
      {"shapeGarden", "com.pellmoor.shapegarden", "1650000003", "Shape Garden",
       "com.pellmoor.shapegarden"},
      {"letterTrail", "com.pellmoor.lettertrail", "1650000004", "Letter Trail",
       "com.pellmoor.lettertrail"},
      {"colorCanvas", "com.pellmoor.colorcanvas", "1650000005", "Color Canvas", std::nullopt},
      {"horlune", "com.horlune.clocks", "1650000006", "Horlune", engine::AppInfo::Identifier()},
      {"musicMoss", "com.pellmoor.musicmoss", "1650000007", "Music Moss", std::nullopt},
      {"storyLantern", "com.pellmoor.storylantern", "1650000008", "Story Lantern",
       "com.pellmoor.storylantern"},
  };
}

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
  auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                            [&](char x, char y) { return lower(x) == lower(y); });
}

template <class Matches>
const MembershipCatalogApp* FindFirst(Matches matches) {
  const auto& apps = MembershipAppCatalog::Apps();
  auto it = std::find_if(apps.begin(), apps.end(), matches);
  return it == apps.end() ? nullptr : &*it;
}

}  // namespace

const std::vector<MembershipCatalogApp>& MembershipAppCatalog::Apps() {
  static const std::vector<MembershipCatalogApp> apps = BuildApps();
  return apps;
}

const MembershipCatalogApp* MembershipAppCatalog::Find(std::optional<std::string_view> appId) {
  if (!appId) return nullptr;
  return FindFirst(
      [&](const MembershipCatalogApp& app) { return EqualsIgnoringCase(app.Id(), *appId); });
}

const MembershipCatalogApp* MembershipAppCatalog::FindByBundle(
    std::optional<std::string_view> bundleId) {
  if (!bundleId) return nullptr;
  return FindFirst([&](const MembershipCatalogApp& app) { return app.BundleId() == *bundleId; });
}

const MembershipCatalogApp* MembershipAppCatalog::FindByAndroidPackage(
    std::optional<std::string_view> package) {
  if (!package) return nullptr;
  return FindFirst(
      [&](const MembershipCatalogApp& app) { return app.AndroidPackage() == *package; });
}

bool MembershipAppCatalog::IsEnabled(std::optional<std::string_view> appId) {
  return Find(appId) != nullptr;
}
