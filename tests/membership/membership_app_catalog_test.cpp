#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/platform/app_info.h"
#include "membership/accounts/membership_app_catalog.h"

namespace {

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

TEST(MembershipAppCatalogTest, HoldsEightDistinctAppsWithThisGameSixth) {
  const auto& apps = MembershipAppCatalog::Apps();
  ASSERT_EQ(apps.size(), 8u);
  EXPECT_EQ(apps[5].Id(), "horlune");
  EXPECT_EQ(apps[5].Name(), "Horlune");
  EXPECT_EQ(apps[5].AndroidPackage(), engine::AppInfo::Identifier());
  std::set<std::string> ids, bundles, packages;
  for (std::size_t row = 0; row < apps.size(); ++row) {
    const auto& app = apps[row];
    EXPECT_FALSE(app.Id().empty() || app.BundleId().empty() || app.StoreId().empty() ||
                 app.Name().empty());
    EXPECT_EQ(app.OnAndroid(), row != 4 && row != 6) << app.Id();
    EXPECT_TRUE(ids.insert(Lower(app.Id())).second);
    EXPECT_TRUE(bundles.insert(app.BundleId()).second);
    if (app.AndroidPackage()) {
      EXPECT_TRUE(packages.insert(*app.AndroidPackage()).second);
    }
  }
}

TEST(MembershipAppCatalogTest, FindsByIdIgnoringCaseAndByBundleOrPackageExactly) {
  const auto& horlune = MembershipAppCatalog::Apps()[5];
  EXPECT_EQ(MembershipAppCatalog::Find("horlune"), &horlune);
  EXPECT_EQ(MembershipAppCatalog::Find("HORLUNE"), &horlune);
  EXPECT_EQ(MembershipAppCatalog::Find("HorLune"), &horlune);
  EXPECT_EQ(MembershipAppCatalog::Find("horlun"), nullptr);
  EXPECT_EQ(MembershipAppCatalog::Find(std::nullopt), nullptr);
  EXPECT_TRUE(MembershipAppCatalog::IsEnabled("Horlune"));
  EXPECT_FALSE(MembershipAppCatalog::IsEnabled(std::nullopt));
  EXPECT_FALSE(MembershipAppCatalog::IsEnabled(""));

  EXPECT_EQ(MembershipAppCatalog::FindByBundle(horlune.BundleId()), &horlune);
  EXPECT_EQ(MembershipAppCatalog::FindByBundle(Lower(horlune.BundleId()) + "X"), nullptr);
  EXPECT_EQ(MembershipAppCatalog::FindByBundle(std::nullopt), nullptr);

  EXPECT_EQ(MembershipAppCatalog::FindByAndroidPackage(*horlune.AndroidPackage()), &horlune);
  std::string shouted = *horlune.AndroidPackage();
  shouted[0] = static_cast<char>(std::toupper(shouted[0]));
  EXPECT_EQ(MembershipAppCatalog::FindByAndroidPackage(shouted), nullptr);
  EXPECT_EQ(MembershipAppCatalog::FindByAndroidPackage(""), nullptr);
  EXPECT_EQ(MembershipAppCatalog::FindByAndroidPackage(std::nullopt), nullptr);
}

}  // namespace
