#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/async/cancellation_source.h"
#include "engine/platform/app_info.h"
#include "membership/transport/playfab_title.h"
#include "membership/transport/web_membership_transport.h"
#include "support/fake_backend_setup.h"
#include "support/log_capture.h"
#include "transport_outcome.h"

namespace {

using membership_tests::Finish;
using membership_tests::Outcome;
using nlohmann::ordered_json;

// A JSON object whose compact text is exactly size bytes.
ordered_json ObjectOfSize(std::size_t size) {
  return ordered_json{{"pad", std::string(size - std::string(R"({"pad":""})").size(), 'x')}};
}

testing_support::TestHttpReply ReplyOfSize(std::size_t size) {
  testing_support::TestHttpReply reply;
  reply.body = ObjectOfSize(size).dump();
  return reply;
}

class WebTransportBoundaryTest : public ::testing::Test {
 protected:
  struct Request {
    std::string method = "POST";
    std::string path = "/Client/GetAccountInfo";
    std::optional<ordered_json> body = ordered_json::object();
    std::optional<std::string> ticket = "ticket";
  };

  // How the request ended and whether the fake saw it.
  struct Seen {
    Outcome outcome;
    bool sent;
  };

  Seen Send(WebMembershipTransport& transport, const Request& request,
            engine::CancellationToken token = {}) {
    auto before = setup_.backend().Received().size();
    auto task =
        transport.SendJsonAsync(request.method, request.path, request.body, request.ticket, token);
    Outcome outcome = Finish(setup_.test(), task);
    return {outcome, setup_.backend().Received().size() > before};
  }
  Seen SendAccount(const Request& request) { return Send(account_, request); }
  Seen SendCloud(const Request& request) { return Send(cloud_, request); }

  testing_support::FakeBackendSetup setup_;
  WebMembershipTransport account_{setup_.backend().BaseUrl(), 15, false, false};
  WebMembershipTransport cloud_{setup_.backend().BaseUrl(), 15, false, true};
};

TEST_F(WebTransportBoundaryTest, RefusedRequestsLeaveNothingOnTheWire) {
  struct Case {
    const char* method;
    std::string path;
    std::optional<std::string> ticket;
    const char* code;
  };
  const Case cases[] = {
      {"PUT", "/Client/GetAccountInfo", "t", "invalid_method"},
      {"post", "/Client/GetAccountInfo", "t", "invalid_method"},
      {"POST", "Client/GetAccountInfo", "t", "invalid_service_path"},
      {"POST", "", "t", "invalid_service_path"},
      {"POST", "//Client/GetAccountInfo", "t", "invalid_service_path"},
      {"POST", "/Client/../Admin", "t", "invalid_service_path"},
      {"POST", "/Client/GetAccountInfo?next=..", "t", "invalid_service_path"},
      {"POST", "/Client/GetAccountInfo#top", "t", "invalid_service_path"},
      {"POST", "/Client\\GetAccountInfo", "t", "invalid_service_path"},
      {"POST", "/Client/GetAccountInfo", std::string(16385, 'a'), "invalid_parent_session"},
      {"POST", "/Client/GetAccountInfo", "ticket\n", "invalid_parent_session"},
      {"POST", "/Client/GetAccountInfo", "tic\rket", "invalid_parent_session"},
  };
  for (const auto& c : cases) {
    Seen seen = SendAccount({c.method, c.path, ordered_json::object(), c.ticket});
    EXPECT_EQ(seen.outcome.code, c.code) << c.method << " " << c.path;
    EXPECT_EQ(seen.outcome.status, 0);
    EXPECT_FALSE(seen.sent) << c.path;
  }
}

TEST_F(WebTransportBoundaryTest, TicketsUpToTheLimitAndQueriesGoOut) {
  EXPECT_TRUE(SendAccount({.path = "/Client/GetAccountInfo?view=short"}).sent);
  EXPECT_EQ(setup_.backend().Received().back().query, "view=short");
  EXPECT_TRUE(SendAccount({.ticket = ""}).sent);
  // The fake's HTTP layer takes header lines of at most 8 KiB and answers this one with its own
  // 400 before the fake sees it: a reply status shows that the ticket left, where a refusal on
  // the device has none. Last, since that answer spoils the connection for what follows.
  Seen longest = SendAccount({.ticket = std::string(16384, 'a')});
  EXPECT_EQ(longest.outcome.code, "service_unavailable");
  EXPECT_EQ(longest.outcome.status, 400);
}

TEST_F(WebTransportBoundaryTest, ABodyOfUpTo65536BytesGoesOutAndOneByteMoreDoesNot) {
  Seen fits = SendAccount({.body = ObjectOfSize(65536)});
  EXPECT_TRUE(fits.sent);
  EXPECT_EQ(setup_.backend().Received().back().body.size(), 65536u);
  EXPECT_EQ(setup_.backend().Received().back().Header("Content-Type"), "application/json");

  Seen over = SendAccount({.body = ObjectOfSize(65537)});
  EXPECT_EQ(over.outcome.code, "request_too_large");
  EXPECT_FALSE(over.sent);
}

TEST_F(WebTransportBoundaryTest, CloudObjectsAllowExactlyTheThreeObjectStorePaths) {
  for (const char* path :
       {"/Authentication/GetEntityToken", "/Object/GetObjects", "/Object/SetObjects"})
    EXPECT_TRUE(SendCloud({.path = path}).sent) << path;
  for (const char* path : {"/Object/GetObjects?x=1", "/Client/GetAccountInfo", "/Object/Other"}) {
    Seen seen = SendCloud({.path = path});
    EXPECT_EQ(seen.outcome.code, "cloud_operation_blocked") << path;
    EXPECT_FALSE(seen.sent) << path;
  }
  EXPECT_TRUE(SendAccount({.path = "/Object/GetObjects?x=1"}).sent);
}

TEST_F(WebTransportBoundaryTest, RepliesPastTheCapFailOnAccountsAndPassOnCloudObjectsUpToTheirs) {
  struct Case {
    bool cloud;
    std::size_t size;
    const char* code;
  };
  const Case cases[] = {{false, 65536, "ok"},
                        {false, 65537, "invalid_service_response"},
                        {true, 65537, "ok"},
                        {true, 262144, "ok"},
                        {true, 262145, "invalid_service_response"},
                        {false, 262145, "invalid_service_response"}};
  for (const auto& c : cases) {
    const char* path = c.cloud ? "/Object/GetObjects" : "/Client/GetAccountInfo";
    setup_.backend().ReplyNext(path, ReplyOfSize(c.size));
    Seen seen = c.cloud ? SendCloud({.path = path}) : SendAccount({.path = path});
    EXPECT_EQ(seen.outcome.code, c.code) << c.size << (c.cloud ? " cloud" : " account");
  }
}

TEST_F(WebTransportBoundaryTest, WithoutReachabilityNothingIsSentAndOnlyThePathIsLogged) {
  testing_support::LogCapture log;
  engine::AppInfo::SetInternetReachable(false);
  Seen seen = SendAccount({.path = "/Client/GetAccountInfo?key=secret"});
  EXPECT_EQ(seen.outcome.code, "service_unavailable");
  EXPECT_FALSE(seen.sent);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "[Membership] request skipped: not reachable /Client/GetAccountInfo"));
  EXPECT_FALSE(log.Contains("secret"));
  // A bad ticket is found before reachability is asked.
  EXPECT_EQ(SendAccount({.ticket = "a\nb"}).outcome.code, "invalid_parent_session");
}

TEST_F(WebTransportBoundaryTest, AnAlreadyCancelledRequestIsNotSent) {
  engine::CancellationSource cancel;
  cancel.Cancel();
  Seen seen = Send(account_, {}, cancel.Token());
  EXPECT_EQ(seen.outcome.code, "cancelled");
  EXPECT_FALSE(seen.sent);
}

TEST_F(WebTransportBoundaryTest, ARequestThatOutlivesItsTimeOutIsAConnectionFailure) {
  testing_support::LogCapture log;
  WebMembershipTransport quick(setup_.backend().BaseUrl(), 1, false, false);
  setup_.backend().HoldNext("/Client/GetAccountInfo");
  auto task =
      quick.SendJsonAsync("POST", "/Client/GetAccountInfo", ordered_json::object(), "ticket", {});
  ASSERT_TRUE(
      testing_support::StepUntil(setup_.test(), [&] { return setup_.backend().HeldCount() == 1; }));
  setup_.test().Step(1, 0.99f);
  EXPECT_FALSE(task.IsCompleted());
  setup_.test().Step(1, 0.01f);
  setup_.test().Step(1, 0.0f);
  Outcome outcome = membership_tests::OutcomeOf(task);
  EXPECT_EQ(outcome.code, "service_unavailable");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(log.Contains("[Membership] request failed: connection /Client/GetAccountInfo"));
}

TEST_F(WebTransportBoundaryTest, ARefusedConnectionIsServiceUnavailable) {
  int probe = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(probe);  // nothing listens on this port now
  WebMembershipTransport closed("https://127.0.0.1:" + std::to_string(ntohs(address.sin_port)), 15,
                                false, false);
  Outcome outcome = Send(closed, {}).outcome;
  EXPECT_EQ(outcome.code, "service_unavailable");
  EXPECT_EQ(outcome.status, 0);
}

TEST_F(WebTransportBoundaryTest, AServerCertifiedByAnotherAuthorityIsRefused) {
  testing_support::TestCertificateAuthority stranger("Stranger authority");
  testing_support::FakePlayFabBackend impostor(stranger, PlayFabTitle::Id());
  WebMembershipTransport toImpostor(impostor.BaseUrl(), 15, false, false);
  Outcome outcome = Send(toImpostor, {}).outcome;
  EXPECT_EQ(outcome.code, "service_unavailable");
  EXPECT_TRUE(impostor.Received().empty());
}

}  // namespace
