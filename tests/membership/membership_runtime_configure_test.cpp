#include "engine/core/game_object.h"
#include "runtime_fixture.h"
#include "support/log_capture.h"

namespace {

using membership_tests::RuntimeFixture;

class MembershipRuntimeConfigureTest : public RuntimeFixture {
 protected:
  std::string ConfigureOutcome(const std::string& appId) {
    try {
      MembershipRuntime::Configure(appId, "bundle");
      return "ok";
    } catch (const MembershipException& failure) {
      return failure.Code();
    }
  }
};

TEST_F(MembershipRuntimeConfigureTest, TheConfigureTable) {
  struct Case {
    std::string appId;
    bool supported;
    std::string outcome;
    std::optional<std::string> appIdAfter;
    bool configured;
  };
  const Case cases[] = {
      {"noSuchApp", true, "membership_app_not_enabled", std::nullopt, false},
      {"colorCanvas", true, "ok", "colorCanvas", false},  // no Android package
      {"horlune", false, "ok", "horlune", false},         // plug-in not supported
      {"wordMeadow", true, "wrong_app_bundle", "wordMeadow", false},
      {"horlune", true, "ok", "horlune", true},
      {"HORLUNE", true, "ok", "HORLUNE", true},  // configured already: only the id moves
      {"noSuchApp", true, "membership_app_not_enabled", "HORLUNE", true},
  };
  for (const auto& c : cases) {
    plugin_->supported = c.supported;
    EXPECT_EQ(ConfigureOutcome(c.appId), c.outcome) << c.appId;
    EXPECT_EQ(MembershipRuntime::AppId(), c.appIdAfter) << c.appId;
    EXPECT_EQ(MembershipRuntime::IsConfigured(), c.configured) << c.appId;
    EXPECT_EQ(engine::GameObject::Find(MembershipRuntime::kHostObjectName) != nullptr, c.configured)
        << c.appId;
  }
}

TEST_F(MembershipRuntimeConfigureTest, UnconfiguredStateReadsAsSignedOut) {
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_FALSE(MembershipRuntime::ParentSignInRequired());
  EXPECT_FALSE(MembershipRuntime::ParentAccountId());
  EXPECT_FALSE(MembershipRuntime::ParentEmail());
  EXPECT_EQ(MembershipRuntime::EmailVerification(), MembershipEmailVerification::Unknown);
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), 0);
  EXPECT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "membership_sandbox_not_enabled");
  EXPECT_EQ(Run(MembershipRuntime::SignInWithAppleAsync(true, {})).code,
            "email_registration_required");
  EXPECT_EQ(Run(MembershipRuntime::SignInWithAppleAsync(false, {})).code, "email_sign_in_required");
  backend().AddAccount("parent@example.com", "secret-1");
  EXPECT_EQ(Run(MembershipRuntime::SendPasswordResetAsync("parent@example.com", {})).code, "ok");
  EXPECT_EQ(MembershipRuntime::ThisAppBundle(), "com.horlune.clocks");
}

TEST_F(MembershipRuntimeConfigureTest, AStoredSessionIsRestoredAndLoggedWithoutItsTicket) {
  auto parent = NewParent("parent@example.com");
  plugin_->saved =
      testing_support::RecordingMembershipPlugin::Saved{parent.AccountId(), parent.Ticket()};
  testing_support::LogCapture log;
  Configure();
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), parent.AccountId());
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), 1);
  EXPECT_EQ(notices_, 1);
  EXPECT_TRUE(log.Contains("[Membership] parent session restored"));
  testing_support::StepUntil(test(), [&] { return MembershipRuntime::ParentEmail().has_value(); });
  EXPECT_EQ(MembershipRuntime::ParentEmail(), "parent@example.com");
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find(parent.Ticket()), std::string::npos) << line.text;
    EXPECT_EQ(line.text.find("parent@example.com"), std::string::npos) << line.text;
  }
}

TEST_F(MembershipRuntimeConfigureTest, AnEmptyOrBrokenStoreLeavesTheRuntimeSignedOutButReady) {
  plugin_->saved = testing_support::RecordingMembershipPlugin::Saved{"playfab:bad", "t"};
  Configure();
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_TRUE(host().Initialized());
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), 0);
  EXPECT_EQ(MembershipRuntime::EmailVerification(), MembershipEmailVerification::Unknown);
}

TEST_F(MembershipRuntimeConfigureTest, ASignInBeforeTheRestoreAnswersWins) {
  auto saved = NewParent("saved@example.com");
  auto fresh = NewParent("fresh@example.com");
  plugin_->saved =
      testing_support::RecordingMembershipPlugin::Saved{saved.AccountId(), saved.Ticket()};
  plugin_->scripts["loadSession"].silent = true;
  MembershipRuntime::Configure("horlune", "com.horlune.clocks");
  auto signIn = MembershipRuntime::SignInWithEmailAsync("fresh@example.com", "secret-1", {});
  EXPECT_EQ(Run(signIn).code, "ok");
  nlohmann::json answer{
      {"requestId", *plugin_->LastId("loadSession")},
      {"ok", true},
      {"sessionState", "present"},
      {"session", {{"accountId", saved.AccountId()}, {"ticket", saved.Ticket()}}}};
  testing_support::RecordingMembershipPlugin::Deliver(answer.dump());
  EXPECT_EQ(Run(host().EnsureInitializedAsync()).code, "ok");
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), fresh.AccountId());
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), 1);
}

TEST_F(MembershipRuntimeConfigureTest, AResumeBeforeTheRestoreFinishedChangesNothing) {
  plugin_->scripts["initialize"].delayFrames = 10;
  MembershipRuntime::Configure("horlune", "com.horlune.clocks");
  host().OnApplicationPause(true);
  host().OnApplicationPause(false);
  EXPECT_EQ(Run(host().EnsureInitializedAsync()).code, "ok");
  test().Step(3);
  EXPECT_EQ(plugin_->Count("loadSession"), 1);
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), 0);
}

}  // namespace
