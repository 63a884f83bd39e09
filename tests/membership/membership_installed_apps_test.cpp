#include "membership/shared_ui/membership_installed_apps.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/platform/app_info.h"
#include "support/test_runtime.h"

namespace {

class MembershipInstalledAppsTest : public ::testing::Test {
 protected:
  MembershipInstalledAppsTest() {
    previous_ = engine::AppInfo::SetUrlOpener([this](const std::string& url) {
      opened.push_back(url);
      return true;
    });
  }
  ~MembershipInstalledAppsTest() override {
    engine::AppInfo::SetUrlOpener(std::move(previous_));
  }

  testing_support::TestRuntime test;
  std::vector<std::string> opened;

 private:
  engine::AppInfo::UrlOpener previous_;
};

TEST_F(MembershipInstalledAppsTest, OnlyTheRunningAppCountsAsInstalledAndOpens) {
  struct Case {
    std::string appId;
    std::optional<std::string> scheme;
    bool installed;
    std::vector<std::string> opened;
  };
  for (const Case& c :
       {Case{"horlune", "com.horlune.clocks", true, {"com.horlune.clocks://"}},
        Case{"HORLUNE", "com.horlune.clocks", true, {"com.horlune.clocks://"}},
        Case{"musicMoss", "com.pellmoor.musicmoss", false, {}},
        Case{"noSuchApp", std::nullopt, false, {}}, Case{"", std::nullopt, false, {}}}) {
    SCOPED_TRACE(c.appId);
    opened.clear();
    EXPECT_EQ(MembershipInstalledApps::Scheme(c.appId), c.scheme);
    EXPECT_EQ(MembershipInstalledApps::IsInstalled(c.appId), c.installed);
    MembershipInstalledApps::Open(c.appId);
    EXPECT_EQ(opened, c.opened);
  }
}

}  // namespace
