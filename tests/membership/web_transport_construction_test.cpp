#include <gtest/gtest.h>

#include <string>

#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"
#include "support/test_runtime.h"

namespace {

// The code a construction fails with, or "ok".
std::string Build(const std::string& baseUrl, int timeout = 15, bool localDevelopment = false,
                  bool cloud = false) {
  try {
    WebMembershipTransport transport(baseUrl, timeout, localDevelopment, cloud);
    return "ok";
  } catch (const MembershipException& failure) {
    EXPECT_EQ(failure.HttpStatus(), 0);
    return failure.Code();
  }
}

TEST(WebTransportConstructionTest, TakesOnlyAbsoluteHttpsAddressesWithoutUserQueryOrFragment) {
  struct Case {
    const char* baseUrl;
    bool localDevelopment;
    const char* code;
  };
  const Case cases[] = {
      {"https://accounts.example.com", false, "ok"},
      {"https://accounts.example.com:8443/parentAccountDeletionV1", false, "ok"},
      {"https://accounts.example.com/?", false, "invalid_service_url"},
      {"https://accounts.example.com/?a=1", false, "invalid_service_url"},
      {"https://accounts.example.com/#", false, "invalid_service_url"},
      {"https://accounts.example.com/#top", false, "invalid_service_url"},
      {"https://parent@accounts.example.com", false, "invalid_service_url"},
      {"https://parent:secret@accounts.example.com", false, "invalid_service_url"},
      {"https://@accounts.example.com", false, "invalid_service_url"},
      {"http://accounts.example.com", false, "invalid_service_url"},
      {"http://127.0.0.1:8080", false, "invalid_service_url"},
      {"http://127.0.0.1:8080", true, "ok"},
      {"http://localhost", true, "ok"},
      {"http://accounts.example.com", true, "invalid_service_url"},
      {"ftp://accounts.example.com", true, "invalid_service_url"},
      {"accounts.example.com", false, "invalid_service_url"},
      {"/Client", false, "invalid_service_url"},
      {"", false, "invalid_service_url"},
      {"https://", false, "invalid_service_url"},
      {"https://accounts example.com", false, "invalid_service_url"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Build(c.baseUrl, 15, c.localDevelopment), c.code) << c.baseUrl;
}

TEST(WebTransportConstructionTest, DropsEveryTrailingSlashOfTheBaseAddress) {
  EXPECT_EQ(WebMembershipTransport("https://a.example.com///", 15, false, false).baseUrl(),
            "https://a.example.com");
  EXPECT_EQ(WebMembershipTransport("https://a.example.com/v1/", 15, false, false).baseUrl(),
            "https://a.example.com/v1");
}

TEST(WebTransportConstructionTest, TakesTimeOutsFromOneToOneHundredTwentySeconds) {
  EXPECT_EQ(Build("https://a.example.com", 0), "invalid_timeout");
  EXPECT_EQ(Build("https://a.example.com", 1), "ok");
  EXPECT_EQ(Build("https://a.example.com", 120), "ok");
  EXPECT_EQ(Build("https://a.example.com", 121), "invalid_timeout");
  EXPECT_EQ(Build("https://a.example.com", -1), "invalid_timeout");
  // The address is judged first.
  EXPECT_EQ(Build("http://a.example.com", 0), "invalid_service_url");
}

TEST(WebTransportConstructionTest, CloudObjectsGoOnlyToTheTitlesExactAddress) {
  testing_support::TestRuntime test;
  PlayFabTitle::SetBaseUrlForTesting("https://127.0.0.1:4443");
  EXPECT_EQ(Build("https://127.0.0.1:4443", 15, false, true), "ok");
  EXPECT_EQ(Build("https://127.0.0.1:4443/", 15, false, true), "invalid_service_url");
  EXPECT_EQ(Build("https://127.0.0.1:4444", 15, false, true), "invalid_service_url");
  EXPECT_EQ(Build("https://127.0.0.1:4444", 15, false, false), "ok");
  EXPECT_EQ(Build("https://127.0.0.1:4444", 0, false, true), "invalid_timeout");
}

}  // namespace
