#include <chrono>
#include <stdexcept>

#include "membership/transport/web_membership_transport.h"
#include "runtime_fixture.h"
#include "support/fake_playfab_replies.h"
#include "support/log_capture.h"

namespace {

using membership_tests::RuntimeFixture;
using std::chrono::seconds;
using testing_support::FakeMakerServices;

class MembershipRuntimeAccountsTest : public RuntimeFixture {
 protected:
  void SignIn(const std::string& email) {
    ASSERT_EQ(Run(MembershipRuntime::SignInWithEmailAsync(email, "secret-1", {})).code, "ok");
    // The e-mail check the account refresh started.
    testing_support::StepUntil(test(), [&] {
      return MembershipRuntime::EmailVerification() != MembershipEmailVerification::Checking;
    });
  }
  void MoveUtcBy(seconds by) { test().clock().SetUtcNow(test().clock().UtcNow() + by); }
};

TEST_F(MembershipRuntimeAccountsTest, ASignInReadsTheFactsAndChecksTheEmail) {
  Configure();
  auto parent = NewParent("parent@example.com");
  backend().SetContact(PlayerOf(parent), {"parent@example.com", "Confirmed"});
  auto signIn = MembershipRuntime::SignInWithEmailAsync("parent@example.com", "secret-1", {});
  testing_support::StepUntil(test(), [] { return MembershipRuntime::IsSignedIn(); });
  EXPECT_FALSE(MembershipRuntime::ParentEmail());
  EXPECT_EQ(MembershipRuntime::EmailVerification(), MembershipEmailVerification::Checking);
  EXPECT_EQ(Run(signIn).code, "ok");
  EXPECT_EQ(MembershipRuntime::ParentEmail(), "parent@example.com");
  testing_support::StepUntil(test(), [] {
    return MembershipRuntime::EmailVerification() == MembershipEmailVerification::Confirmed;
  });
  EXPECT_EQ(MembershipRuntime::EmailVerification(), MembershipEmailVerification::Confirmed);
  EXPECT_EQ(plugin_->Count("saveSession"), 1);
}

TEST_F(MembershipRuntimeAccountsTest, TheFactsCachesHoldFor59SecondsAndNot60) {
  Configure();
  NewParent("parent@example.com");
  SignIn("parent@example.com");
  ASSERT_EQ(BackendCalls("/Client/GetAccountInfo"), 2);  // the facts, then the e-mail check
  const int profiles = BackendCalls("/Client/GetPlayerProfile");

  MoveUtcBy(seconds(59));
  EXPECT_EQ(Run(host().RefreshAccountSetupAsync({})).code, "ok");
  EXPECT_EQ(Run(host().RefreshEmailVerificationAsync({}, false)).code, "ok");
  EXPECT_EQ(BackendCalls("/Client/GetAccountInfo"), 2);
  EXPECT_EQ(BackendCalls("/Client/GetPlayerProfile"), profiles);

  MoveUtcBy(seconds(1));
  EXPECT_EQ(Run(host().RefreshEmailVerificationAsync({}, false)).code, "ok");
  EXPECT_EQ(BackendCalls("/Client/GetPlayerProfile"), profiles + 1);
  EXPECT_EQ(Run(host().RefreshAccountSetupAsync({})).code, "ok");
  testing_support::StepUntil(test(), [&] { return BackendCalls("/Client/GetAccountInfo") >= 4; });
  EXPECT_GE(BackendCalls("/Client/GetAccountInfo"), 4);
}

TEST_F(MembershipRuntimeAccountsTest, AForcedCheckJoinsTheRunningOne) {
  Configure();
  NewParent("parent@example.com");
  SignIn("parent@example.com");
  const int reads = BackendCalls("/Client/GetAccountInfo");
  backend().HoldNext("/Client/GetAccountInfo");
  auto first = MembershipRuntime::RefreshEmailVerificationAsync({});
  auto second = MembershipRuntime::RefreshEmailVerificationAsync({});
  testing_support::StepUntil(test(), [&] { return backend().HeldCount() == 1; });
  backend().ReleaseHeld();
  EXPECT_EQ(Run(first).code, "ok");
  EXPECT_EQ(Run(second).code, "ok");
  EXPECT_EQ(BackendCalls("/Client/GetAccountInfo"), reads + 1);
}

TEST_F(MembershipRuntimeAccountsTest, AFailedCheckReadsUnknownLogsOnceAndBlocksForAMinute) {
  Configure();
  NewParent("parent@example.com");
  SignIn("parent@example.com");
  testing_support::LogCapture log;
  const int notices = notices_;
  backend().RefuseNext("/Client/GetAccountInfo", 503, "ServiceUnavailable");
  EXPECT_EQ(Run(MembershipRuntime::RefreshEmailVerificationAsync({})).code, "ok");
  EXPECT_EQ(MembershipRuntime::EmailVerification(), MembershipEmailVerification::Unknown);
  EXPECT_TRUE(log.Contains("[Membership] email verification unavailable: service_unavailable"));
  EXPECT_EQ(notices_, notices + 1);
  const int accountReads = BackendCalls("/Client/GetAccountInfo");
  EXPECT_EQ(Run(host().RefreshEmailVerificationAsync({}, false)).code, "ok");
  EXPECT_EQ(BackendCalls("/Client/GetAccountInfo"), accountReads);
}

TEST_F(MembershipRuntimeAccountsTest, AnAppleOnlyAccountKeepsCheckingSinceNoCheckRuns) {
  Configure();
  std::string apple = backend().AddAppleOnlyAccount("subject");
  MembershipParentSession session(PlayFabMembershipAccounts::AccountIdFor(apple),
                                  backend().IssueTicket(apple));
  ASSERT_EQ(Run(MembershipRuntime::SetParentSessionAsync(session, {})).code, "ok");
  EXPECT_EQ(Run(host().RefreshAccountSetupAsync({})).code, "ok");
  test().Step(3);
  EXPECT_EQ(MembershipRuntime::EmailVerification(), MembershipEmailVerification::Checking);
  EXPECT_EQ(BackendCalls("/Client/GetPlayerProfile"), 0);
  ASSERT_TRUE(host().AccountSetup());
  EXPECT_TRUE(MembershipAccountMigrationPolicy::NeedsEmail(true, host().AccountSetup()));

  ASSERT_EQ(Run(MembershipRuntime::AddEmailLoginAsync("added@example.com", "secret-7", {})).code,
            "ok");
  EXPECT_EQ(MembershipRuntime::ParentEmail(), "added@example.com");
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), session.AccountId());
}

TEST_F(MembershipRuntimeAccountsTest, AnExpiredTicketRejectsTheSessionAndForgetsIt) {
  Configure();
  auto parent = NewParent("parent@example.com");
  SignIn("parent@example.com");
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  backend().ExpireSessions(PlayerOf(parent));
  MoveUtcBy(seconds(61));
  testing_support::LogCapture log;
  EXPECT_EQ(Run(host().RefreshAccountSetupAsync({})).code, "ok");
  test().Step(4);
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_TRUE(MembershipRuntime::ParentSignInRequired());
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), revision + 1);
  EXPECT_EQ(plugin_->Count("clearSession"), 1);
  EXPECT_TRUE(log.Contains("[Membership] account setup unavailable: sign_in_required"));
}

TEST_F(MembershipRuntimeAccountsTest, OfTwoRacingSignInsTheLaterFinishedOneFailsAndTheOtherStays) {
  Configure();
  NewParent("slow@example.com");
  auto quick = NewParent("quick@example.com");
  backend().HoldNext("/Client/LoginWithEmailAddress");
  auto slow = MembershipRuntime::SignInWithEmailAsync("slow@example.com", "secret-1", {});
  testing_support::StepUntil(test(), [&] { return backend().HeldCount() == 1; });
  auto fast = MembershipRuntime::SignInWithEmailAsync("quick@example.com", "secret-1", {});
  EXPECT_EQ(Run(fast).code, "ok");
  backend().ReleaseHeld();
  EXPECT_EQ(Run(slow).code, "account_changed");
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), quick.AccountId());
}

TEST_F(MembershipRuntimeAccountsTest, RegistrationSignsTheNewAccountIn) {
  Configure();
  EXPECT_EQ(Run(MembershipRuntime::RegisterWithEmailAsync("new@example.com", "secret-1", {})).code,
            "ok");
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(MembershipRuntime::ParentEmail(), "new@example.com");
  EXPECT_EQ(Run(MembershipRuntime::RegisterWithEmailAsync("new@example.com", "secret-1", {})).code,
            "parent_email_in_use");
}

TEST_F(MembershipRuntimeAccountsTest, TheResendAcceptsOnlyItsTwoAnswers) {
  Configure();
  EXPECT_EQ(Run(MembershipRuntime::ResendEmailVerificationAsync({})).code, "sign_in_required");
  EXPECT_EQ(services_.Count(FakeMakerServices::kResendPath), 0);
  NewParent("parent@example.com");
  SignIn("parent@example.com");
  struct Case {
    int status;
    std::string body;
    std::string code;
  };
  const Case cases[] = {
      {200, R"({"state":"requested","retryAfterSeconds":60})", "ok"},
      {200, R"({"state":"confirmed","retryAfterSeconds":0})", "ok"},
      {200, R"({"state":"requested","retryAfterSeconds":30})", "email_resend_unavailable"},
      {200, R"({"state":"confirmed","retryAfterSeconds":60})", "email_resend_unavailable"},
      {200, R"({})", "email_resend_unavailable"},
      {429, R"({"error":"email_resend_cooldown"})", "email_resend_cooldown"},
      {429, R"({"error":"Slow-Down"})", "service_unavailable"},
  };
  for (const auto& c : cases) {
    services_.ReplyNext(FakeMakerServices::kResendPath, c.status, c.body);
    EXPECT_EQ(Run(MembershipRuntime::ResendEmailVerificationAsync({})).code, c.code) << c.body;
  }
  auto sent = services_.Received().back();
  EXPECT_EQ(sent.body, "{}");
  EXPECT_EQ(sent.Header("Authorization"),
            "Bearer " + MembershipRuntime::Host()->Client()->ParentSession()->Ticket());
}

TEST_F(MembershipRuntimeAccountsTest, ASignOutDuringTheResendFailsItWithAccountChanged) {
  Configure();
  NewParent("parent@example.com");
  SignIn("parent@example.com");
  services_.HoldNext(FakeMakerServices::kResendPath);
  auto resend = MembershipRuntime::ResendEmailVerificationAsync({});
  testing_support::StepUntil(test(), [&] { return services_.HeldCount() == 1; });
  EXPECT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "ok");
  services_.ReleaseHeld();
  EXPECT_EQ(Run(resend).code, "account_changed");
}

TEST(MembershipEmailResendTest, AWhiteSpaceTicketSendsNothing) {
  testing_support::TestRuntime test;
  MembershipEmailResend resend(std::make_shared<WebMembershipTransport>(
      MembershipEmailResend::ServiceUrl(), 40, false, false));
  MembershipParentSession blank(PlayFabMembershipAccounts::AccountIdFor("A1"), " \t ");
  auto task = resend.SendAsync(blank, [] { return true; }, {});
  EXPECT_EQ(membership_tests::OutcomeOf(task).code, "sign_in_required");
  auto stale = resend.SendAsync(MembershipParentSession(blank.AccountId(), "t"), nullptr, {});
  EXPECT_EQ(membership_tests::OutcomeOf(stale).code, "account_changed");
}

// A client made without a transport is a fault in the caller's code, not a service failure a
// screen could show; the membership client alone reports its own code (its tests cover that).
TEST(MembershipClientConstructionTest, AMissingTransportIsAnArgumentError) {
  EXPECT_THROW(PlayFabMembershipAccounts(nullptr), std::invalid_argument);
  EXPECT_THROW(MembershipEmailResend(nullptr), std::invalid_argument);
}

}  // namespace
