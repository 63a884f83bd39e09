/*
 * Checks when the engine takes the network to be reachable, using route tables kept as fixture
 * files in place of the system's own. A probe is built from an IPv4 table, an IPv6 table and a
 * recheck time in seconds, and the tests move time on through TestRuntime. The last test goes one
 * level up, where AppInfo asks an installed probe until a fixed answer is set.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/platform/app_info.h"
#include "engine/platform/network_reachability.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::NetworkReachability;

std::filesystem::path Routes(const std::string& name) {
  return std::filesystem::path(HORLUNE_TESTS_SOURCE_DIR) / "engine/fixtures/routes" / name;
}

TEST(NetworkReachabilityTest, ADefaultRouteInEitherTableMeansReachable) {
  struct Case {
    const char* ipv4;
    const char* ipv6;
    bool reachable;
  };
  const Case cases[] = {
      {"ipv4_default", "ipv6_unreachable", true},
      {"ipv4_local_only", "ipv6_default", true},
      {"ipv4_local_only", "ipv6_unreachable", false},
      {"ipv4_default_down", "ipv6_unreachable", false},  // a route that is not up
      {"ipv4_empty", "missing", false},
      {"missing", "missing", false},  // no tables at all, as in a bare container
      {"missing", "ipv6_default", true},
  };
  testing_support::TestRuntime test;
  for (const Case& c : cases) {
    NetworkReachability probe({Routes(c.ipv4), Routes(c.ipv6), 5.0});
    EXPECT_EQ(probe.Reachable(), c.reachable) << c.ipv4 << " " << c.ipv6;
  }
}

// The first answer is kept for 5 seconds although the file changes straight after it. At 4.5 s the
// old answer still stands; at 5.5 s the table is read again and its default route is found.
TEST(NetworkReachabilityTest, TheTablesAreReadAgainOnlyAfterTheRecheckTime) {
  testing_support::TestRuntime test;
  testing_support::TempFolder folder;
  const std::filesystem::path ipv4 = folder.path() / "route";
  std::filesystem::copy_file(Routes("ipv4_local_only"), ipv4);
  NetworkReachability probe({ipv4, Routes("missing"), 5.0});
  EXPECT_FALSE(probe.Reachable());
  std::filesystem::copy_file(Routes("ipv4_default"), ipv4,
                             std::filesystem::copy_options::overwrite_existing);
  test.StepSeconds(4.5f);
  EXPECT_FALSE(probe.Reachable()) << "still the answer read 4.5 s ago";
  test.StepSeconds(1.0f);
  EXPECT_TRUE(probe.Reachable());
}

TEST(NetworkReachabilityTest, AServiceOnTheLoopbackNeedsNoRoute) {
  struct Case {
    const char* url;
    bool loopback;
  };
  const Case cases[] = {
      {"https://127.0.0.1:8443", true},     {"https://127.5.6.7/x", true},
      {"https://localhost:9000", true},     {"https://[::1]:8443/", true},
      {"https://127.example.org", false},   {"https://7c41e.playfabapi.com", false},
      {"https://128.0.0.1", false},         {"not a url", false},
  };
  for (const Case& c : cases) EXPECT_EQ(NetworkReachability::IsLoopbackUrl(c.url), c.loopback) << c.url;
  testing_support::TestRuntime test;
  // With both tables missing the probe would otherwise answer false, so the true below comes from
  // the loopback setting alone.
  NetworkReachability probe({Routes("missing"), Routes("missing"), 5.0},
                            NetworkReachability::LoopbackService::Yes);
  EXPECT_TRUE(probe.Reachable());
}

TEST(NetworkReachabilityTest, AnInstalledProbeAnswersUntilAFixedAnswerReplacesIt) {
  testing_support::TestRuntime test;
  auto probe = std::make_shared<NetworkReachability>(
      NetworkReachability::Sources{Routes("ipv4_default"), Routes("missing"), 5.0});
  // The lambda holds its own shared_ptr, which keeps the probe alive for as long as it is
  // installed.
  engine::AppInfo::SetReachabilityProbe([probe] { return probe->Reachable(); });
  EXPECT_TRUE(engine::AppInfo::InternetReachable());
  engine::AppInfo::SetInternetReachable(false);
  EXPECT_FALSE(engine::AppInfo::InternetReachable());
}

}  // namespace
