#include "runtime_fixture.h"

namespace {

using membership_tests::RuntimeFixture;
using testing_support::FakeMakerServices;

class MembershipAccountDeletionTest : public RuntimeFixture {
 protected:
  void SignedIn() {
    Configure();
    parent_ = NewParent("parent@example.com");
    ASSERT_EQ(Run(MembershipRuntime::SetParentSessionAsync(*parent_, {})).code, "ok");
  }
  std::optional<MembershipParentSession> parent_;
};

TEST_F(MembershipAccountDeletionTest, ARefusedOrEmptyAnswerLeavesTheParentSignedIn) {
  SignedIn();
  for (const char* body : {R"({"accepted":false})", "{}"}) {
    services_.ReplyNext(FakeMakerServices::kDeletePath, 200, body);
    EXPECT_EQ(Run(MembershipRuntime::DeleteParentAccountAsync({})).code,
              "account_deletion_unavailable")
        << body;
    EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  }
  services_.ReplyNext(FakeMakerServices::kDeletePath, 403, R"({"error":"account_deleted"})");
  auto refused = Run(MembershipRuntime::DeleteParentAccountAsync({}));
  EXPECT_EQ(refused.code, "account_deleted");
  EXPECT_EQ(refused.status, 403);
  EXPECT_TRUE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(plugin_->Count("clearSession"), 0);
}

TEST_F(MembershipAccountDeletionTest, SuccessSignsOutOnceClearsTheStoreAndTheDiscovery) {
  SignedIn();
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  const int notices = notices_;
  ASSERT_EQ(Run(MembershipRuntime::DeleteParentAccountAsync({})).code, "ok");
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
  EXPECT_EQ(MembershipRuntime::ParentSessionRevision(), revision + 1);
  EXPECT_EQ(notices_, notices + 1);
  EXPECT_FALSE(plugin_->saved);
  EXPECT_EQ(plugin_->Count("clearDiscovery"), 1);
  auto sent = services_.Received().back();
  EXPECT_EQ(nlohmann::json::parse(sent.body),
            nlohmann::json({{"confirmation", "DELETE_PARENT_ACCOUNT"}}));
  EXPECT_EQ(sent.Header("Authorization"), "Bearer " + parent_->Ticket());
  EXPECT_EQ(Run(MembershipRuntime::DeleteParentAccountAsync({})).code, "sign_in_required");
}

TEST_F(MembershipAccountDeletionTest, AnotherParentSigningInMeanwhileFailsItWithoutASignOut) {
  SignedIn();
  auto other = NewParent("other@example.com");
  services_.HoldNext(FakeMakerServices::kDeletePath);
  auto deletion = MembershipRuntime::DeleteParentAccountAsync({});
  testing_support::StepUntil(test(), [&] { return services_.HeldCount() == 1; });
  ASSERT_EQ(Run(MembershipRuntime::SetParentSessionAsync(other, {})).code, "ok");
  services_.ReleaseHeld();
  EXPECT_EQ(Run(deletion).code, "account_changed");
  EXPECT_EQ(MembershipRuntime::ParentAccountId(), other.AccountId());
  EXPECT_EQ(plugin_->Count("clearSession"), 0);
}

TEST_F(MembershipAccountDeletionTest, ASilentPluginDelaysSuccessByItsTimeOutOnly) {
  SignedIn();
  plugin_->scripts["clearDiscovery"].silent = true;
  auto deletion = MembershipRuntime::DeleteParentAccountAsync({});
  testing_support::StepUntil(test(), [&] { return plugin_->Count("clearDiscovery") == 1; });
  EXPECT_FALSE(deletion.IsCompleted());
  test().StepSeconds(60.1f);
  EXPECT_EQ(membership_tests::OutcomeOf(deletion).code, "ok");
  EXPECT_FALSE(MembershipRuntime::IsSignedIn());
}

TEST_F(MembershipAccountDeletionTest, NeedsAConfiguredRuntimeAndASignedInParent) {
  EXPECT_EQ(Run(MembershipRuntime::DeleteParentAccountAsync({})).code,
            "membership_sandbox_not_enabled");
  Configure();
  EXPECT_EQ(Run(MembershipRuntime::DeleteParentAccountAsync({})).code, "sign_in_required");
  EXPECT_EQ(services_.Count(FakeMakerServices::kDeletePath), 0);
}

}  // namespace
