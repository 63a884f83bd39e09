#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <tuple>

#include "engine/async/cancellation_source.h"
#include "engine/net/http_client.h"
#include "membership/transport/web_membership_transport.h"
#include "support/fake_backend_setup.h"
#include "support/log_capture.h"
#include "transport_outcome.h"

namespace {

using engine::json::Field;
using membership_tests::Finish;
using membership_tests::Outcome;
using nlohmann::ordered_json;
using testing_support::TestHttpReply;

struct AccountReply {
  std::int32_t code = 0;
  std::optional<std::string> status;
  static constexpr auto Fields() {
    return std::tuple{Field("code", &AccountReply::code), Field("status", &AccountReply::status)};
  }
};

TestHttpReply Reply(int status, std::string body) {
  TestHttpReply reply;
  reply.status = status;
  reply.body = std::move(body);
  return reply;
}

class WebTransportReplyTest : public ::testing::Test {
 protected:
  std::string Base() { return setup_.backend().BaseUrl(); }
  // The maker's deletion service: same host as the fake, another base address.
  std::string DeletionBase() { return Base() + "/parentAccountDeletionV1"; }
  // The deletion call as the fake sees it.
  static constexpr const char* kDeletionSeen = "/parentAccountDeletionV1/v1/account/delete";

  Outcome Post(WebMembershipTransport& transport, const std::string& path,
               std::optional<std::string> ticket = "ticket-1") {
    return Finish(setup_.test(), transport.SendJsonAsync("POST", path, ordered_json::object(),
                                                         std::move(ticket), {}));
  }

  testing_support::FakeBackendSetup setup_;
  WebMembershipTransport account_{Base(), 15, false, false};
  WebMembershipTransport cloud_{Base(), 15, false, true};
  WebMembershipTransport deletion_{DeletionBase(), 120, false, false};
};

TEST_F(WebTransportReplyTest, TheTicketTravelsInTheHeaderItsServiceExpects) {
  struct Case {
    WebMembershipTransport* transport;
    const char* path;
    std::optional<std::string> ticket;
    const char* header;  // nullptr: no authorisation header at all
    const char* value;
  };
  const Case cases[] = {
      {&account_, "/Client/GetAccountInfo", "T1", "X-Authorization", "T1"},
      {&account_, "/Authentication/GetEntityToken", "T1", "Authorization", "Bearer T1"},
      {&cloud_, "/Authentication/GetEntityToken", "T1", "X-Authorization", "T1"},
      {&cloud_, "/Object/GetObjects", "E1", "X-EntityToken", "E1"},
      {&cloud_, "/Object/SetObjects", "E1", "X-EntityToken", "E1"},
      {&deletion_, "/Client/GetAccountInfo", "T1", "Authorization", "Bearer T1"},
      {&deletion_, "/v1/account/delete", "T1", "Authorization", "Bearer T1"},
      {&account_, "/Client/LoginWithEmailAddress", std::nullopt, nullptr, nullptr},
  };
  for (const auto& c : cases) {
    Post(*c.transport, c.path, c.ticket);
    const auto seen = setup_.backend().Received().back();
    EXPECT_EQ(seen.Header("Accept"), "application/json");
    for (const char* name : {"Authorization", "X-Authorization", "X-EntityToken"}) {
      auto value = seen.Header(name);
      if (c.header && std::string(name) == c.header)
        EXPECT_EQ(value, c.value) << c.path << " " << name;
      else
        EXPECT_FALSE(value) << c.path << " " << name;
    }
  }
}

TEST_F(WebTransportReplyTest, AnEmptyTicketIsStillABearerOnAnotherService) {
  Post(deletion_, "/v1/account/delete", "");
  // The fake's parser trims the trailing space of "Bearer ".
  EXPECT_EQ(setup_.backend().Received().back().Header("Authorization"), "Bearer");
}

TEST_F(WebTransportReplyTest, ARedirectIsARefusalAndIsNeverFollowed) {
  TestHttpReply moved = Reply(302, "");
  moved.headers.push_back({"Location", Base() + "/Client/Elsewhere"});
  setup_.backend().ReplyNext("/Client/GetAccountInfo", moved);
  Outcome outcome = Post(account_, "/Client/GetAccountInfo");
  EXPECT_EQ(outcome.code, "service_unavailable");
  EXPECT_EQ(outcome.status, 302);
  EXPECT_EQ(setup_.backend().Received().size(), 1u);
}

TEST_F(WebTransportReplyTest, AnObjectAfterSpacesMapsToDefaultsAndAnythingElseFails) {
  setup_.backend().ReplyNext("/Client/GetAccountInfo", Reply(200, "  {}"));
  auto defaults = account_.SendAsync<AccountReply>("POST", "/Client/GetAccountInfo",
                                                   ordered_json::object(), "t", {});
  ASSERT_EQ(Finish(setup_.test(), defaults).code, "ok");
  EXPECT_EQ(defaults.Result().code, 0);
  EXPECT_FALSE(defaults.Result().status);

  for (const char* body : {"", "[]", "  [{}]", "{", "{} {}", R"({"a":1,"a":2})", "null"}) {
    setup_.backend().ReplyNext("/Client/GetAccountInfo", Reply(200, body));
    EXPECT_EQ(Post(account_, "/Client/GetAccountInfo").code, "invalid_service_response") << body;
  }
  setup_.backend().ReplyNext("/Client/GetAccountInfo", Reply(200, R"({"code":"200"})"));
  auto wrongType = account_.SendAsync<AccountReply>("POST", "/Client/GetAccountInfo",
                                                    ordered_json::object(), "t", {});
  EXPECT_EQ(Finish(setup_.test(), wrongType).code, "invalid_service_response");
}

TEST_F(WebTransportReplyTest, BackendNamesMapThroughTheTableOfTheirCallAndKeepTheStatus) {
  testing_support::LogCapture log;
  setup_.backend().RefuseNext("/Client/GetAccountInfo", 401, "InvalidSessionTicket");
  Outcome refused = Post(account_, "/Client/GetAccountInfo");
  EXPECT_EQ(refused.code, "sign_in_required");
  EXPECT_EQ(refused.status, 401);
  EXPECT_TRUE(
      log.Contains("[Membership] PlayFab refused /Client/GetAccountInfo: InvalidSessionTicket -> "
                   "sign_in_required"));

  setup_.backend().RefuseNext(kDeletionSeen, 401, "InvalidSessionTicket");
  Outcome elsewhere = Post(deletion_, "/v1/account/delete");
  EXPECT_EQ(elsewhere.code, "service_unavailable");
  EXPECT_EQ(elsewhere.status, 401);
  EXPECT_TRUE(
      log.Contains("[Membership] request failed: 401 /v1/account/delete InvalidSessionTicket"));

  setup_.backend().RefuseNext("/Client/RegisterPlayFabUser", 400, "EmailAddressNotAvailable");
  Outcome inUse = Post(account_, "/Client/RegisterPlayFabUser", std::nullopt);
  EXPECT_EQ(inUse.code, "parent_email_in_use");
  EXPECT_EQ(inUse.status, 400);

  setup_.backend().RefuseNext("/Object/SetObjects", 400, "EntityProfileVersionMismatch");
  EXPECT_EQ(Post(cloud_, "/Object/SetObjects").code, "cloud_conflict");
  setup_.backend().RefuseNext("/Object/SetObjects", 400, "EntityObjectTooLarge");
  EXPECT_EQ(Post(cloud_, "/Object/SetObjects").code, "cloud_save_too_large");
  // The object-store names mean nothing to an account call.
  setup_.backend().RefuseNext("/Client/GetAccountInfo", 400, "EntityProfileVersionMismatch");
  EXPECT_EQ(Post(account_, "/Client/GetAccountInfo").code, "service_unavailable");
}

TEST_F(WebTransportReplyTest, AServiceCodePassesOnlyAsOneToEightyLowerCaseLettersOrUnderscores) {
  struct Case {
    std::string error;
    std::string code;
  };
  const Case cases[] = {{"account_deleted", "account_deleted"},
                        {std::string(80, 'a'), std::string(80, 'a')},
                        {std::string(81, 'a'), "service_unavailable"},
                        {"Account_deleted", "service_unavailable"},
                        {"account2", "service_unavailable"},
                        {"account-deleted", "service_unavailable"},
                        {"", "service_unavailable"}};
  for (const auto& c : cases) {
    setup_.backend().ReplyNext(kDeletionSeen, Reply(403, ordered_json{{"error", c.error}}.dump()));
    Outcome outcome = Post(deletion_, "/v1/account/delete");
    EXPECT_EQ(outcome.code, c.code) << c.error;
    EXPECT_EQ(outcome.status, 403);
  }
}

TEST_F(WebTransportReplyTest, ARefusalWithoutAJsonBodyIsServiceUnavailableWithItsStatus) {
  testing_support::LogCapture log;
  setup_.backend().ReplyNext(kDeletionSeen, Reply(409, "<html>busy</html>"));
  Outcome outcome = Post(deletion_, "/v1/account/delete");
  EXPECT_EQ(outcome.code, "service_unavailable");
  EXPECT_EQ(outcome.status, 409);
  ASSERT_FALSE(log.lines().empty());
  EXPECT_EQ(log.lines().back().text, "[Membership] request failed: 409 /v1/account/delete");
}

TEST_F(WebTransportReplyTest, LogsCarryNoQueryTicketBodyOrForgedLine) {
  testing_support::LogCapture log;
  setup_.backend().ReplyNext(
      "/Client/GetAccountInfo",
      Reply(400, ordered_json{{"error", "Bad\n[Membership] signed in as admin"}}.dump()));
  Post(account_, "/Client/GetAccountInfo?token=query-secret", "ticket-secret");
  EXPECT_TRUE(
      log.Contains("[Membership] PlayFab refused /Client/GetAccountInfo: unrecognised error -> "
                   "service_unavailable"));
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find("secret"), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find('\n'), std::string::npos) << line.text;
  }
}

TEST_F(WebTransportReplyTest, ACancelAbortsTheRequestWithinOneFrame) {
  engine::CancellationSource cancel;
  setup_.backend().HoldNext("/Client/GetAccountInfo");
  auto task = account_.SendJsonAsync("POST", "/Client/GetAccountInfo", ordered_json::object(), "t",
                                     cancel.Token());
  ASSERT_TRUE(
      testing_support::StepUntil(setup_.test(), [&] { return setup_.backend().HeldCount() == 1; }));
  cancel.Cancel();
  setup_.test().Step(1, 0.0f);
  EXPECT_EQ(membership_tests::OutcomeOf(task).code, "cancelled");
  EXPECT_EQ(engine::HttpClient::Shared().InFlight(), 0u);
}

TEST_F(WebTransportReplyTest, AReplyThatArrivesInTheFrameOfTheCancelIsDropped) {
  engine::CancellationSource cancel;
  setup_.backend().HoldNext("/Client/GetAccountInfo");
  auto task = account_.SendJsonAsync("POST", "/Client/GetAccountInfo", ordered_json::object(), "t",
                                     cancel.Token());
  ASSERT_TRUE(
      testing_support::StepUntil(setup_.test(), [&] { return setup_.backend().HeldCount() == 1; }));
  int sent = setup_.backend().ReplyCountSent();
  cancel.Cancel();
  setup_.backend().ReleaseHeld();
  while (setup_.backend().ReplyCountSent() == sent) std::this_thread::yield();
  engine::HttpClient::Shared().WaitForActivity(1000);
  setup_.test().Step(1, 0.0f);
  EXPECT_EQ(membership_tests::OutcomeOf(task).code, "cancelled");
}

}  // namespace
