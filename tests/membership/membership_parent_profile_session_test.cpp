#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "engine/async/cancellation_source.h"
#include "membership/profiles/membership_parent_profile_session.h"
#include "memory_profile_store.h"
#include "profile_samples.h"
#include "support/test_runtime.h"
#include "transport_outcome.h"

namespace {

using membership_tests::Child;
using membership_tests::Finish;

class MembershipParentProfileSessionTest : public ::testing::Test {
 protected:
  MembershipParentProfileSessionTest() { store_->list.profiles = {Child(1), Child(2), Child(3)}; }

  template <class T>
  std::string Run(const engine::Task<T>& task) {
    return Finish(test_, task).code;
  }
  std::vector<std::string> Ids() {
    std::vector<std::string> ids;
    for (const auto& profile : session_.Profiles()) ids.push_back(profile.id);
    return ids;
  }

  testing_support::TestRuntime test_;
  std::shared_ptr<membership_tests::MemoryProfileStore> store_ =
      std::make_shared<membership_tests::MemoryProfileStore>();
  std::optional<std::string> account_ = "playfab:T:A1";
  std::int64_t revision_ = 1;
  MembershipParentProfileSession session_{store_, [this] { return account_; },
                                          [this] { return revision_; }};
};

TEST_F(MembershipParentProfileSessionTest, ARevisionMoveHidesTheListAtOnceButNotTheShownChild) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  session_.Select(Child(2).id);
  ASSERT_TRUE(session_.IsLoaded());

  ++revision_;
  EXPECT_FALSE(session_.IsLoaded());
  EXPECT_TRUE(session_.Profiles().empty());
  EXPECT_FALSE(session_.Selected());
  ASSERT_TRUE(session_.DisplaySelected());
  EXPECT_EQ(session_.DisplaySelected()->id, Child(2).id);
  EXPECT_THROW(session_.Select(Child(1).id), MembershipException);

  ASSERT_EQ(Run(session_.RefreshAsync({})), "ok");
  EXPECT_EQ(session_.Selected()->id, Child(2).id);

  account_.reset();
  EXPECT_FALSE(session_.DisplaySelected());
  account_ = "playfab:T:A1";
  EXPECT_FALSE(session_.DisplaySelected());
}

TEST_F(MembershipParentProfileSessionTest, AnotherParentStartsAtTheFirstChildAndEmptyHasNone) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  session_.Select(Child(3).id);
  account_ = "playfab:T:B2";
  store_->list.profiles = {Child(7), Child(3)};
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  EXPECT_EQ(session_.Selected()->id, Child(7).id);

  store_->list.profiles.clear();
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  EXPECT_TRUE(session_.IsLoaded());
  EXPECT_FALSE(session_.Selected());
  account_.reset();
  EXPECT_EQ(Run(session_.LoadAsync({})), "sign_in_required");
}

TEST_F(MembershipParentProfileSessionTest, AMoveDuringTheReadIsAnAccountChangeAndLeavesNoList) {
  store_->Gate();
  auto loading = session_.LoadAsync({});
  ++revision_;
  store_->Open();
  EXPECT_EQ(Run(loading), "account_changed");
  EXPECT_FALSE(session_.IsLoaded());
}

TEST_F(MembershipParentProfileSessionTest, ARefreshKeepsTheCurrentListVisibleWhileItReads) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  store_->Gate();
  auto refreshing = session_.RefreshAsync({});
  EXPECT_EQ(Ids().size(), 3u);
  store_->Open();
  ASSERT_EQ(Run(refreshing), "ok");

  store_->Gate();
  auto loading = session_.LoadAsync({});
  EXPECT_TRUE(Ids().empty());
  store_->Open();
  EXPECT_EQ(Run(loading), "ok");
}

TEST_F(MembershipParentProfileSessionTest, OperationsRunOneAtATimeInTheOrderAsked) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  store_->Gate();
  auto saving = session_.SaveAsync(Child(4), true, {});
  auto deleting = session_.DeleteAsync(Child(1).id, {});
  engine::CancellationSource cancel;
  auto cancelled = session_.DeleteAsync(Child(2).id, cancel.Token());
  EXPECT_EQ(store_->calls, 2);  // the load, then the save; the delete waits
  cancel.Cancel();
  EXPECT_EQ(Run(cancelled), "cancelled");
  store_->Open();
  ASSERT_EQ(Run(saving), "ok");
  ASSERT_EQ(Run(deleting), "ok");
  EXPECT_EQ(store_->calls, 3);
  EXPECT_EQ(Ids(), (std::vector<std::string>{Child(2).id, Child(3).id, Child(4).id}));
  EXPECT_EQ(session_.Selected()->id, Child(4).id);
}

TEST_F(MembershipParentProfileSessionTest, SavesKeepThePlaceOrAppendAndSelectTheChild) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  auto updated = session_.SaveAsync(Child(2, " Renamed "), false, {});
  ASSERT_EQ(Run(updated), "ok");
  EXPECT_EQ(updated.Result().name, "Renamed");
  EXPECT_EQ(session_.Profiles()[1].name, "Renamed");
  EXPECT_EQ(store_->list.profiles[1].name, "Renamed");
  EXPECT_EQ(session_.Selected()->id, Child(2).id);

  // The name goes to the store trimmed, so a create that trims is confirmed.
  auto created = session_.SaveAsync(Child(9, "  Nia  "), true, {});
  ASSERT_EQ(Run(created), "ok");
  EXPECT_EQ(session_.Profiles().back().name, "Nia");
  EXPECT_EQ(session_.DisplaySelected()->id, Child(9).id);
}

TEST_F(MembershipParentProfileSessionTest, AnAnswerWithOtherDetailsIsUnconfirmedAndChangesNothing) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  store_->createAnswer = Child(9, "Other");
  EXPECT_EQ(Run(session_.SaveAsync(Child(9, "Nia"), true, {})), "cloud_write_unconfirmed");
  EXPECT_EQ(Ids().size(), 3u);
  EXPECT_EQ(Run(session_.SaveAsync(Child(9, "Bad\x01"), true, {})), "profiles_invalid");
}

TEST_F(MembershipParentProfileSessionTest, ASaveCancelledAfterTheStoreLeavesTheLocalList) {
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  store_->Gate();
  engine::CancellationSource cancel;
  auto saving = session_.SaveAsync(Child(9), true, cancel.Token());
  cancel.Cancel();
  store_->Open();
  EXPECT_EQ(Run(saving), "cancelled");
  EXPECT_EQ(Ids().size(), 3u);
  ASSERT_EQ(Run(session_.RefreshAsync({})), "ok");
  EXPECT_EQ(Ids().back(), Child(9).id);
}

TEST_F(MembershipParentProfileSessionTest, DeletesNeedALoadedListAndASecondChild) {
  EXPECT_EQ(Run(session_.DeleteAsync(Child(1).id, {})), "profiles_load_required");
  ASSERT_EQ(Run(session_.LoadAsync({})), "ok");
  session_.Select(Child(1).id);
  EXPECT_EQ(Run(session_.DeleteAsync(Child(8).id, {})), "profile_not_found");
  ASSERT_EQ(Run(session_.DeleteAsync(Child(1).id, {})), "ok");
  EXPECT_EQ(session_.Selected()->id, Child(2).id);
  ASSERT_EQ(Run(session_.DeleteAsync(Child(2).id, {})), "ok");
  int calls = store_->calls;
  EXPECT_EQ(Run(session_.DeleteAsync(Child(3).id, {})), "profile_required");
  EXPECT_EQ(store_->calls, calls);
}

}  // namespace
