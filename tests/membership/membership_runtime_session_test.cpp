#include <functional>
#include <stdexcept>

#include "engine/platform/app_info.h"

#include "runtime_fixture.h"

namespace {

using membership_tests::RuntimeFixture;
using testing_support::RecordingMembershipPlugin;

class MembershipRuntimeSessionTest : public RuntimeFixture {
 protected:
  struct Effect {
    std::int64_t revisionMoves;
    int notices;
    int saves;
    int clears;
    bool operator==(const Effect&) const = default;
  };
  // What one step does to the revision, the notices and the native writes, once all has settled.
  Effect EffectOf(const std::function<void()>& step) {
    const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
    const int notices = notices_;
    const int saves = plugin_->Count("saveSession");
    const int clears = plugin_->Count("clearSession");
    step();
    test().Step(6);
    return {MembershipRuntime::ParentSessionRevision() - revision, notices_ - notices,
            plugin_->Count("saveSession") - saves, plugin_->Count("clearSession") - clears};
  }
  void SignInDirectly(const MembershipParentSession& session) {
    ASSERT_EQ(Run(MembershipRuntime::SetParentSessionAsync(session, {})).code, "ok");
  }
  void SaveElsewhere(const MembershipParentSession& session) {
    plugin_->saved = RecordingMembershipPlugin::Saved{session.AccountId(), session.Ticket()};
  }
  void Resume() {
    host().OnApplicationPause(true);
    host().OnApplicationPause(false);
  }
};

TEST_F(MembershipRuntimeSessionTest, EachChangeMovesTheRevisionNoticesAndWritesAsItShould) {
  Configure();
  auto first = NewParent("first@example.com");
  auto second = NewParent("second@example.com");
  // Offline, the facts refresh after a resume fails at once and runs no e-mail check, whose
  // notice would otherwise land in whichever row the network lets it.
  engine::AppInfo::SetInternetReachable(false);

  EXPECT_EQ(EffectOf([&] { SignInDirectly(first); }), (Effect{1, 1, 1, 0})) << "sign-in";
  EXPECT_EQ(EffectOf([&] { SignInDirectly(first); }), (Effect{0, 0, 1, 0})) << "the same session";
  EXPECT_EQ(EffectOf([&] {
              SaveElsewhere(MembershipParentSession(first.AccountId(), "new-ticket"));
              Resume();
            }),
            (Effect{0, 0, 0, 0}))
      << "a new ticket of the same parent";
  EXPECT_EQ(EffectOf([&] {
              SaveElsewhere(second);
              Resume();
            }),
            (Effect{1, 1, 0, 0}))
      << "another parent saved elsewhere";
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), second.AccountId());
  EXPECT_EQ(EffectOf([&] {
              plugin_->saved.reset();
              Resume();
            }),
            (Effect{1, 1, 0, 0}))
      << "signed out elsewhere";
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(EffectOf([&] { static_cast<void>(MembershipRuntime::SignOutAsync({})); }),
            (Effect{1, 1, 0, 1}))
      << "sign-out while signed out";
  SignInDirectly(first);
  EXPECT_EQ(EffectOf([&] {
              MembershipRuntime::ReportParentAuthenticationFailure(
                  MembershipRuntime::ParentSessionRevision(),
                  std::make_exception_ptr(MembershipException("sign_in_required", 401)));
            }),
            (Effect{1, 1, 0, 1}))
      << "rejection";
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_TRUE(MembershipRuntime::ParentSignInRequired());
  EXPECT_FALSE(MembershipRuntime::ParentAccountId());
  EXPECT_EQ(EffectOf([&] {
              plugin_->saved.reset();
              Resume();
            }),
            (Effect{1, 1, 0, 0}))
      << "a rejected parent signed out elsewhere";
}

TEST_F(MembershipRuntimeSessionTest, AFailureOfAnOlderRevisionOrAnotherCodeRejectsNothing) {
  Configure();
  SignInDirectly(NewParent("first@example.com"));
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  EXPECT_FALSE(MembershipRuntime::ReportParentAuthenticationFailure(
      revision - 1, std::make_exception_ptr(MembershipException("sign_in_required", 401))));
  EXPECT_FALSE(MembershipRuntime::ReportParentAuthenticationFailure(
      revision, std::make_exception_ptr(MembershipException("cloud_unavailable", 503))));
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), revision);
}

TEST_F(MembershipRuntimeSessionTest, TwoQuickChangesWriteOnlyTheSecond) {
  Configure();
  auto signIn = MembershipRuntime::SetParentSessionAsync(NewParent("first@example.com"), {});
  auto signOut = MembershipRuntime::SignOutAsync({});
  EXPECT_EQ(Run(signIn).code, "account_changed");
  EXPECT_EQ(Run(signOut).code, "ok");
  EXPECT_EQ(plugin_->Count("saveSession"), 0);
  EXPECT_EQ(plugin_->Count("clearSession"), 1);
}

TEST_F(MembershipRuntimeSessionTest, AResumeWaitsForThisAppsPendingWrites) {
  Configure();
  plugin_->scripts["saveSession"].delayFrames = 8;
  auto parent = NewParent("first@example.com");
  auto signIn = MembershipRuntime::SetParentSessionAsync(parent, {});
  Resume();
  test().Step(5);
  EXPECT_EQ(plugin_->Count("loadSession"), 1) << "only the restore's load so far";
  EXPECT_EQ(Run(signIn).code, "ok");
  test().Step(4);
  EXPECT_EQ(plugin_->Count("loadSession"), 2);
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), parent.AccountId());
}

TEST_F(MembershipRuntimeSessionTest, TheWriteIsQueuedBeforeAThrowingHandlerRuns) {
  Configure();
  MembershipRuntime::AddAccessChanged([] { throw std::runtime_error("handler failed"); });
  auto signIn = MembershipRuntime::SetParentSessionAsync(NewParent("first@example.com"), {});
  test().Step(6);
  EXPECT_TRUE(signIn.IsFaulted());
  EXPECT_EQ(plugin_->Count("saveSession"), 1);
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());

  auto signOut = MembershipRuntime::SignOutAsync({});
  test().Step(6);
  EXPECT_TRUE(signOut.IsFaulted());
  EXPECT_EQ(plugin_->Count("clearSession"), 1);
  EXPECT_FALSE(plugin_->saved) << "a signed-out parent must not come back at the next start";
}

TEST_F(MembershipRuntimeSessionTest, AFailedWriteReachesItsCallerAndTheChainGoesOn) {
  Configure();
  plugin_->scripts["saveSession"].refusal =
      std::pair{std::string("store_unavailable"), std::string()};
  auto signIn = MembershipRuntime::SetParentSessionAsync(NewParent("first@example.com"), {});
  EXPECT_EQ(Run(signIn).code, "store_unavailable");
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(Run(MembershipRuntime::SignOutAsync({})).code, "ok");
  EXPECT_EQ(plugin_->Count("clearSession"), 1);
}

}  // namespace
