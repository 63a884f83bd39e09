#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "membership/accounts/membership_client.h"
#include "membership/transport/playfab_title.h"
#include "support/log_capture.h"

namespace {

// The client keeps a transport but never sends through it.
class UnusedTransport final : public IMembershipTransport {
 public:
  engine::Task<nlohmann::ordered_json> SendJsonAsync(std::string, std::string,
                                                     std::optional<nlohmann::ordered_json>,
                                                     std::optional<std::string>,
                                                     engine::CancellationToken) override {
    ADD_FAILURE() << "the client sent a request";
    return engine::FromException<nlohmann::ordered_json>(
        std::make_exception_ptr(MembershipException("service_unavailable", 0)));
  }
};

std::string Account(const std::string& playerId) {
  return "playfab:" + PlayFabTitle::Id() + ":" + playerId;
}

MembershipParentSession Parent(const std::string& playerId, const std::string& ticket) {
  return MembershipParentSession(Account(playerId), ticket);
}

std::string CodeOf(const std::function<void()>& action) {
  try {
    action();
    return "ok";
  } catch (const MembershipException& failure) {
    EXPECT_EQ(failure.HttpStatus(), 0);
    return failure.Code();
  }
}

class MembershipClientTest : public ::testing::Test {
 protected:
  MembershipClient client_{"horlune", std::make_shared<UnusedTransport>(), true};
};

TEST(MembershipClientConstructionTest, NeedsALowerCamelAppIdAndATransport) {
  auto transport = std::make_shared<UnusedTransport>();
  auto build = [&](std::optional<std::string> appId, std::shared_ptr<IMembershipTransport> with) {
    return CodeOf([&] { MembershipClient client(appId, with, true); });
  };
  EXPECT_EQ(build("horlune", transport), "ok");
  EXPECT_EQ(build("hL", transport), "ok");
  EXPECT_EQ(build("h" + std::string(63, 'A'), transport), "ok");
  EXPECT_EQ(build("h" + std::string(64, 'A'), transport), "invalid_app");
  EXPECT_EQ(build("h", transport), "invalid_app");
  EXPECT_EQ(build("Horlune", transport), "invalid_app");
  EXPECT_EQ(build("hor-lune", transport), "invalid_app");
  EXPECT_EQ(build(std::nullopt, transport), "invalid_app");
  EXPECT_EQ(build("horlune", nullptr), "transport_required");
  EXPECT_EQ(build("Horlune", nullptr), "invalid_app");
}

TEST_F(MembershipClientTest, ASessionMustHaveAParentAccountIdAndAUsableTicket) {
  struct Case {
    std::string accountId;
    std::string ticket;
    const char* code;
  };
  const Case cases[] = {
      {Account("A1B2"), "ticket with inner spaces", "ok"},
      {Account(std::string(64, 'F')), std::string(16384, 't'), "ok"},
      {Account("A1B2"), std::string(16385, 't'), "invalid_parent_session"},
      {Account("A1B2"), "ticket\n", "invalid_parent_session"},
      {Account("A1B2"), "   ", "invalid_parent_session"},
      {Account("A1B2"), "", "invalid_parent_session"},
      {Account("a1b2"), "t", "invalid_parent_session"},
      {Account(std::string(65, 'F')), "t", "invalid_parent_session"},
      {Account(""), "t", "invalid_parent_session"},
      {Account("A1B2 "), "t", "invalid_parent_session"},
      {"playfab:OTHER:A1B2", "t", "invalid_parent_session"},
      {"A1B2", "t", "invalid_parent_session"},
  };
  for (const auto& c : cases) {
    MembershipClient client("horlune", std::make_shared<UnusedTransport>(), true);
    EXPECT_EQ(CodeOf([&] { client.SetSession(MembershipParentSession(c.accountId, c.ticket)); }),
              c.code)
        << c.accountId;
    EXPECT_EQ(client.SignedIn(), std::string(c.code) == "ok");
  }
  EXPECT_EQ(CodeOf([&] { client_.SetSession(std::nullopt); }), "invalid_parent_session");
  EXPECT_EQ(client_.ContextRevision(), 0);
}

TEST_F(MembershipClientTest, TheSameSessionTwiceKeepsTheEpochAndEveryChangeMovesIt) {
  client_.SetSession(Parent("A1", "t1"));
  EXPECT_EQ(client_.ContextRevision(), 1);
  client_.SetSession(Parent("A1", "t1"));
  EXPECT_EQ(client_.ContextRevision(), 1);
  client_.SetSession(Parent("A1", "t2"));
  EXPECT_EQ(client_.ContextRevision(), 2);
  client_.SetSession(Parent("B2", "t3"));  // another parent, while signed in
  EXPECT_EQ(client_.ContextRevision(), 3);
  EXPECT_EQ(client_.ParentSession()->AccountId(), Account("B2"));
  client_.SignOut();
  client_.SignOut();
  EXPECT_EQ(client_.ContextRevision(), 5);
  EXPECT_FALSE(client_.SignedIn());
  EXPECT_FALSE(client_.RememberedParentAccountId());
}

TEST_F(MembershipClientTest, ARejectedSessionIsRememberedAndOnlyANewTicketReplacesIt) {
  client_.SetSession(Parent("A1", "t1"));
  MembershipException expired("sign_in_required", 401);
  EXPECT_TRUE(client_.RejectSession(Parent("A1", "t1"), &expired));
  EXPECT_EQ(client_.ContextRevision(), 2);
  EXPECT_FALSE(client_.SignedIn());
  EXPECT_TRUE(client_.RequiresSignIn());
  EXPECT_FALSE(client_.ParentSession());
  EXPECT_EQ(client_.RememberedParentAccountId(), Account("A1"));
  EXPECT_FALSE(client_.MatchesSession(Parent("A1", "t1")));

  EXPECT_EQ(CodeOf([&] { client_.SetSession(Parent("A1", "t1")); }), "sign_in_required");
  EXPECT_EQ(client_.ContextRevision(), 2);
  EXPECT_TRUE(client_.CanAdoptSession(Parent("B2", "t1"), true));
  EXPECT_FALSE(client_.CanAdoptSession(Parent("B2", "t1"), false));
  client_.SetSession(Parent("A1", "t2"));
  EXPECT_TRUE(client_.SignedIn());
  EXPECT_EQ(client_.ContextRevision(), 3);
}

TEST_F(MembershipClientTest, OnlyTheRejectingCodesOfTheHeldSessionRejectIt) {
  client_.SetSession(Parent("A1", "t1"));
  MembershipException unavailable("service_unavailable", 503);
  MembershipException refused("account_unavailable", 403);
  EXPECT_FALSE(client_.RejectSession(Parent("A1", "t1"), &unavailable));
  EXPECT_FALSE(client_.RejectSession(Parent("A1", "t1"), nullptr));
  EXPECT_FALSE(client_.RejectSession(Parent("A1", "t0"), &refused));
  EXPECT_FALSE(client_.RejectSession(std::nullopt, &refused));
  EXPECT_EQ(client_.ContextRevision(), 1);
  MembershipException required("parent_account_required", 403);
  EXPECT_TRUE(client_.RejectSession(Parent("A1", "t1"), &required));
  EXPECT_FALSE(client_.RejectSession(Parent("A1", "t1"), &required));
}

TEST_F(MembershipClientTest, EveryHandlerHearsOfARejectionEvenWhenOneThrows) {
  testing_support::LogCapture log;
  std::vector<std::string> heard;
  int second = 0;
  client_.AddSessionRejected([&] {
    heard.push_back("first");
    client_.RemoveSessionRejected(second);  // still called for this notice
    client_.AddSessionRejected([&] { heard.push_back("late"); });
    throw std::runtime_error("broken handler");
  });
  second = client_.AddSessionRejected([&] { heard.push_back("second"); });
  client_.SetSession(Parent("A1", "t1"));
  MembershipException expired("sign_in_required", 401);
  EXPECT_TRUE(client_.RejectSession(Parent("A1", "t1"), &expired));
  EXPECT_EQ(heard, (std::vector<std::string>{"first", "second"}));
  EXPECT_TRUE(
      log.Contains(engine::LogLevel::Warning, "[Membership] a session-rejected handler failed"));
}

}  // namespace
