#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.h"
#include "engine/platform/app_info.h"
#include "main/developer_backend.h"
#include "membership/transport/membership_service_urls.h"
#include "membership/transport/playfab_title.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

const std::string kProduction = "https://7c41e.playfabapi.com";

TEST(DeveloperBackendTest, OnlyASoundHttpsAddressReplacesTheProductionOne) {
  struct Case {
    const char* url;
    std::string used;
  };
  const Case cases[] = {
      {"https://127.0.0.1:8443", "https://127.0.0.1:8443"},
      {"https://127.0.0.1:8443//", "https://127.0.0.1:8443"},
      {"http://127.0.0.1:8443", kProduction},
      {"https://127.0.0.1:8443/?debug=1", kProduction},
      {"https://user@127.0.0.1:8443", kProduction},
      {"not an address", kProduction},
  };
  for (const Case& c : cases) {
    testing_support::TestRuntime test;
    testing_support::LogCapture log;
    EXPECT_EQ(DeveloperBackend::Apply({c.url, std::nullopt}), c.used) << c.url;
    EXPECT_EQ(PlayFabTitle::BaseUrl(), c.used) << c.url;
    if (c.used != kProduction) {
      EXPECT_EQ(MembershipServiceUrls::EmailVerification(), c.used + "/parentEmailVerificationV1");
    } else {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1) << c.url;
    }
  }
}

TEST(DeveloperBackendTest, WithoutSettingsNothingChangesAndAMissingBundleIsSaid) {
  testing_support::TestRuntime test;
  testing_support::LogCapture log;
  EXPECT_EQ(DeveloperBackend::Apply({}), kProduction);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0);
  DeveloperBackend::Apply({std::nullopt, "/no/such/bundle.pem"});
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST(DeveloperBackendTest, ABackendOnThisMachineIsAlwaysReachableAndHeadlessRunsStayOffline) {
  testing_support::TestRuntime test;
  DeveloperBackend::InstallReachability(kProduction, DeveloperBackend::MachineRoutes::Ignored);
  EXPECT_FALSE(engine::AppInfo::InternetReachable());
  DeveloperBackend::InstallReachability("https://127.0.0.1:8443",
                                        DeveloperBackend::MachineRoutes::Ignored);
  EXPECT_TRUE(engine::AppInfo::InternetReachable());
}

}  // namespace
