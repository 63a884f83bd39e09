#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/async/cancellation_source.h"
#include "membership/accounts/store_kit_membership_store.h"
#include "membership/transport/playfab_title.h"
#include "support/recording_membership_plugin.h"
#include "support/test_runtime.h"
#include "transport_outcome.h"

namespace {

using membership_tests::OutcomeOf;
using testing_support::RecordingMembershipPlugin;

std::string Account(const std::string& digits = "A1B2") {
  return "playfab:" + PlayFabTitle::Id() + ":" + digits;
}

class StoreKitMembershipStoreTest : public ::testing::Test {
 protected:
  StoreKitMembershipStoreTest() { engine::NativeMembershipPlugin::Install(plugin_); }

  testing_support::TestRuntime test_;
  std::shared_ptr<RecordingMembershipPlugin> plugin_ =
      std::make_shared<RecordingMembershipPlugin>();
  StoreKitMembershipStore store_;
};

TEST_F(StoreKitMembershipStoreTest, TwoLoadsInOneFrameShareOneInitialize) {
  plugin_->saved = RecordingMembershipPlugin::Saved{Account(), "ticket-1"};
  auto first = store_.LoadParentSessionAsync({});
  auto second = store_.LoadParentSessionAsync({});
  test_.Step(4);
  ASSERT_EQ(OutcomeOf(first).code, "ok");
  ASSERT_EQ(OutcomeOf(second).code, "ok");
  EXPECT_EQ(plugin_->Count("initialize"), 1);
  EXPECT_EQ(plugin_->Count("loadSession"), 2);
  EXPECT_EQ(plugin_->requests()[0]["receiver"], "JXMembershipNativeBridge");
  EXPECT_EQ(first.Result(), MembershipParentSession(Account(), "ticket-1"));

  auto third = store_.LoadParentSessionAsync({});
  test_.Step(4);
  EXPECT_EQ(OutcomeOf(third).code, "ok");
  EXPECT_EQ(plugin_->Count("initialize"), 1);
}

TEST_F(StoreKitMembershipStoreTest, AnInitializeThatTimedOutIsSentAgain) {
  plugin_->scripts["initialize"].silent = true;
  auto load = store_.LoadParentSessionAsync({});
  test_.StepSeconds(60.1f);
  EXPECT_EQ(OutcomeOf(load).code, "native_store_timeout");
  EXPECT_EQ(plugin_->Count("loadSession"), 0);

  plugin_->scripts["initialize"].silent = false;
  auto again = store_.LoadParentSessionAsync({});
  test_.Step(4);
  EXPECT_EQ(OutcomeOf(again).code, "ok");
  EXPECT_EQ(plugin_->Count("initialize"), 2);
}

TEST_F(StoreKitMembershipStoreTest, OneCallersCancelDoesNotFailTheOthersOrTheInitialize) {
  plugin_->scripts["initialize"].delayFrames = 3;
  engine::CancellationSource cancel;
  auto cancelled = store_.LoadParentSessionAsync(cancel.Token());
  auto kept = store_.LoadParentSessionAsync({});
  cancel.Cancel();
  test_.Step(8);
  EXPECT_EQ(OutcomeOf(cancelled).code, "cancelled");
  EXPECT_EQ(OutcomeOf(kept).code, "ok");
  auto later = store_.SaveParentSessionAsync({Account(), "t"}, {});
  test_.Step(4);
  EXPECT_EQ(OutcomeOf(later).code, "ok");
  EXPECT_EQ(plugin_->Count("initialize"), 1);
}

TEST_F(StoreKitMembershipStoreTest, SaveAndClearSendTheirOperations) {
  auto save = store_.SaveParentSessionAsync({Account(), "ticket 2"}, {});
  test_.Step(4);
  ASSERT_EQ(OutcomeOf(save).code, "ok");
  auto saved = plugin_->requests().back();
  EXPECT_EQ(saved["operation"], "saveSession");
  EXPECT_EQ(saved["accountId"], Account());
  EXPECT_EQ(saved["ticket"], "ticket 2");
  auto clear = store_.ClearParentSessionAsync({});
  test_.Step(4);
  EXPECT_EQ(OutcomeOf(clear).code, "ok");
  EXPECT_EQ(plugin_->requests().back()["operation"], "clearSession");
  EXPECT_EQ(plugin_->requests().back()["ticket"], "");
  EXPECT_FALSE(plugin_->saved);
}

TEST(StoreKitDecodeTest, TheSavedSessionTable) {
  struct Case {
    const char* name;
    std::string state;
    std::optional<MembershipNativeSession> session;
    bool valid;
    bool present;
  };
  const std::string account = Account();
  const Case cases[] = {
      {"absent without a session", "absent", std::nullopt, true, false},
      {"absent with an empty one", "absent", MembershipNativeSession{"", ""}, true, false},
      {"absent with a ticket", "absent", MembershipNativeSession{"", "t"}, false, false},
      {"absent with an account", "absent", MembershipNativeSession{account, ""}, false, false},
      {"present", "present", MembershipNativeSession{account, "ticket"}, true, true},
      {"inner spaces", "present", MembershipNativeSession{account, "a b"}, true, true},
      {"present without a session", "present", std::nullopt, false, false},
      {"lower-case id", "present", MembershipNativeSession{Account("a1b2"), "t"}, false, false},
      {"blank account", "present", MembershipNativeSession{" ", "t"}, false, false},
      {"blank ticket", "present", MembershipNativeSession{account, "  "}, false, false},
      {"line feed", "present", MembershipNativeSession{account, "a\nb"}, false, false},
      {"carriage return", "present", MembershipNativeSession{account, "a\rb"}, false, false},
      {"16384 units", "present", MembershipNativeSession{account, std::string(16384, 'x')}, true,
       true},
      {"16385 units", "present", MembershipNativeSession{account, std::string(16385, 'x')}, false,
       false},
      {"letter case", "Present", MembershipNativeSession{account, "t"}, false, false},
      {"empty state", "", std::nullopt, false, false},
  };
  for (const auto& c : cases) {
    MembershipNativeResponse response;
    response.ok = true;
    response.sessionState = c.state;
    response.session = c.session;
    if (!c.valid) {
      try {
        StoreKitMembershipStore::DecodeSavedSession(response);
        ADD_FAILURE() << c.name;
      } catch (const MembershipException& failure) {
        EXPECT_EQ(failure.Code(), "native_session_invalid") << c.name;
      }
      continue;
    }
    auto decoded = StoreKitMembershipStore::DecodeSavedSession(response);
    EXPECT_EQ(decoded.has_value(), c.present) << c.name;
  }
  EXPECT_THROW(StoreKitMembershipStore::DecodeSavedSession(std::nullopt), MembershipException);
}

}  // namespace
