#include <gtest/gtest.h>

#include <cstdint>
#include <optional>

#include "engine/async/cancellation_source.h"
#include "engine/async/task_completion_source.h"
#include "membership/accounts/membership_authentication_guard.h"
#include "membership/transport/playfab_title.h"
#include "support/test_runtime.h"
#include "transport_outcome.h"

namespace {

using membership_tests::OutcomeOf;

// A sign-in whose session the test hands over by hand, and an accept that records what it got.
class MembershipAuthenticationGuardTest : public ::testing::Test {
 protected:
  engine::Task<void> Run(engine::CancellationToken token = {}) {
    return MembershipAuthenticationGuard::RunAsync(
        [this] { return revision_; },
        [this](engine::CancellationToken) { return signIn_.GetTask(); },
        [this](MembershipParentSession session, engine::CancellationToken) {
          accepted_ = session;
          return engine::CompletedTask();
        },
        token);
  }

  MembershipParentSession session_{"playfab:" + PlayFabTitle::Id() + ":A1", "ticket"};
  testing_support::TestRuntime test_;
  std::int64_t revision_ = 4;
  engine::TaskCompletionSource<MembershipParentSession> signIn_;
  std::optional<MembershipParentSession> accepted_;
};

TEST_F(MembershipAuthenticationGuardTest, AcceptsTheSessionWhenTheRevisionStayed) {
  auto run = Run();
  signIn_.TrySetResult(session_);
  test_.Step();
  EXPECT_EQ(OutcomeOf(run).code, "ok");
  EXPECT_EQ(accepted_, session_);
}

TEST_F(MembershipAuthenticationGuardTest, DropsTheSessionWhenTheRevisionMovedMeanwhile) {
  auto run = Run();
  revision_ = 5;
  signIn_.TrySetResult(session_);
  test_.Step();
  EXPECT_EQ(OutcomeOf(run).code, "account_changed");
  EXPECT_FALSE(accepted_);
}

TEST_F(MembershipAuthenticationGuardTest, ACancelOrAFailedSignInEndsItBeforeAccepting) {
  engine::CancellationSource cancel;
  auto cancelled = Run(cancel.Token());
  cancel.Cancel();
  signIn_.TrySetResult(session_);
  test_.Step();
  EXPECT_EQ(OutcomeOf(cancelled).code, "cancelled");

  engine::TaskCompletionSource<MembershipParentSession> failing;
  signIn_ = failing;
  auto failed = Run();
  failing.TrySetException(std::make_exception_ptr(MembershipException("parent_sign_in_failed", 0)));
  test_.Step();
  EXPECT_EQ(OutcomeOf(failed).code, "parent_sign_in_failed");
  EXPECT_FALSE(accepted_);
}

}  // namespace
