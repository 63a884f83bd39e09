#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/async/cancellation_source.h"
#include "engine/core/game_object.h"
#include "membership/accounts/membership_native_bridge.h"
#include "support/recording_membership_plugin.h"
#include "support/test_runtime.h"
#include "transport_outcome.h"

namespace {

using membership_tests::OutcomeOf;
using testing_support::RecordingMembershipPlugin;

class MembershipNativeBridgeTest : public ::testing::Test {
 protected:
  MembershipNativeBridgeTest() { engine::NativeMembershipPlugin::Install(plugin_); }

  engine::Task<MembershipNativeResponse> Send(const char* operation,
                                              engine::CancellationToken token = {}) {
    MembershipNativeRequest request;
    request.operation = operation;
    return MembershipNativeBridge::Instance().SendAsync(request, token, 60000);
  }

  testing_support::TestRuntime test_;
  std::shared_ptr<RecordingMembershipPlugin> plugin_ =
      std::make_shared<RecordingMembershipPlugin>();
};

TEST_F(MembershipNativeBridgeTest, AnAnswerIsPairedByItsIdOnALaterFrame) {
  auto load = Send("loadSession");
  ASSERT_EQ(plugin_->requests().size(), 1u);
  const auto& sent = plugin_->requests()[0];
  EXPECT_EQ(sent["requestId"].get<std::string>().size(), 32u);
  EXPECT_EQ(plugin_->texts()[0],
            R"({"requestId":")" + sent["requestId"].get<std::string>() +
                R"(","operation":"loadSession","receiver":"","accountId":"","ticket":""})");
  EXPECT_EQ(sent["receiver"], "");
  EXPECT_EQ(OutcomeOf(load).code, "unfinished");
  test_.Step(3);
  ASSERT_EQ(OutcomeOf(load).code, "ok");
  EXPECT_EQ(load.Result().sessionState, "absent");
  EXPECT_EQ(MembershipNativeBridge::Instance().PendingCount(), 0u);
}

TEST_F(MembershipNativeBridgeTest, UnmatchedEmptyIdAndUnreadableAnswersAreDropped) {
  plugin_->scripts["loadSession"].silent = true;
  auto load = Send("loadSession");
  RecordingMembershipPlugin::Deliver(R"({"requestId":"","ok":true})");
  RecordingMembershipPlugin::Deliver(
      R"({"requestId":"0123456789abcdef0123456789abcdef","ok":true})");
  RecordingMembershipPlugin::Deliver("not json");
  RecordingMembershipPlugin::Deliver(R"({"requestId":7})");
  test_.Step(5);
  EXPECT_EQ(OutcomeOf(load).code, "unfinished");
  EXPECT_EQ(MembershipNativeBridge::Instance().PendingCount(), 1u);
}

TEST_F(MembershipNativeBridgeTest, ALateAnswerIsDroppedAfterTheTimeOut) {
  plugin_->scripts["loadSession"].silent = true;
  auto load = Send("loadSession");
  test_.StepSeconds(59.9f);
  EXPECT_EQ(OutcomeOf(load).code, "unfinished");
  test_.StepSeconds(0.2f);
  EXPECT_EQ(OutcomeOf(load).code, "native_store_timeout");
  EXPECT_EQ(MembershipNativeBridge::Instance().PendingCount(), 0u);
  RecordingMembershipPlugin::Deliver(R"({"requestId":")" + *plugin_->LastId("loadSession") +
                                     R"(","ok":true})");
  test_.Step(2);
  EXPECT_EQ(OutcomeOf(load).code, "native_store_timeout");
}

TEST_F(MembershipNativeBridgeTest, ADoubleAnswerChangesNothingAndAWrongIdNeverCompletes) {
  plugin_->scripts["saveSession"].answerTwice = true;
  auto save = Send("saveSession");
  test_.Step(4);
  EXPECT_EQ(OutcomeOf(save).code, "ok");

  plugin_->scripts["clearSession"].wrongId = true;
  auto clear = Send("clearSession");
  test_.Step(4);
  EXPECT_EQ(OutcomeOf(clear).code, "unfinished");
}

TEST_F(MembershipNativeBridgeTest, CancellingTheWaitGivesCancellationNotATimeOut) {
  plugin_->scripts["loadSession"].silent = true;
  engine::CancellationSource cancel;
  auto load = Send("loadSession", cancel.Token());
  test_.Step();
  cancel.Cancel();
  test_.Step();
  EXPECT_EQ(OutcomeOf(load).code, "cancelled");
  EXPECT_EQ(MembershipNativeBridge::Instance().PendingCount(), 0u);

  auto already = Send("loadSession", cancel.Token());
  EXPECT_EQ(OutcomeOf(already).code, "cancelled");
  EXPECT_EQ(plugin_->Count("loadSession"), 1);
}

TEST_F(MembershipNativeBridgeTest, ARefusalCarriesThePluginsCodeAndDetail) {
  struct Case {
    std::string error, detail, code, message;
  };
  const Case cases[] = {
      {"store_unavailable", "", "store_unavailable", "store_unavailable"},
      {"store_unavailable", "disk full", "store_unavailable", "store_unavailable: disk full"},
      {"", "", "store_unavailable", "store_unavailable"},
      {"Keychain-Locked", "", "Keychain-Locked", "Keychain-Locked"},
  };
  for (const auto& c : cases) {
    plugin_->scripts["saveSession"].refusal = std::pair{c.error, c.detail};
    auto save = Send("saveSession");
    test_.Step(3);
    ASSERT_TRUE(save.IsFaulted()) << c.error;
    try {
      save.Result();
    } catch (const MembershipException& failure) {
      EXPECT_EQ(failure.Code(), c.code);
      EXPECT_EQ(failure.HttpStatus(), 0);
      EXPECT_EQ(std::string(failure.what()), c.message);
    }
  }
}

TEST_F(MembershipNativeBridgeTest, AThrowingRequestCallFailsWithItsOwnFailure) {
  plugin_->scripts["loadSession"].throwOnRequest = true;
  auto load = Send("loadSession");
  ASSERT_TRUE(load.IsFaulted());
  EXPECT_THROW(load.Result(), std::runtime_error);
  EXPECT_EQ(MembershipNativeBridge::Instance().PendingCount(), 0u);
}

TEST_F(MembershipNativeBridgeTest, ADestroyedReceiverIsReplacedByAFreshBridge) {
  plugin_->scripts["loadSession"].silent = true;
  auto load = Send("loadSession");
  MembershipNativeBridge* first = &MembershipNativeBridge::Instance();
  engine::GameObject::Destroy(&first->gameObject());
  test_.Step();
  MembershipNativeBridge& fresh = MembershipNativeBridge::Instance();
  EXPECT_EQ(fresh.PendingCount(), 0u);
  plugin_->scripts["loadSession"].silent = false;
  auto again = Send("loadSession");
  test_.Step(3);
  EXPECT_EQ(OutcomeOf(again).code, "ok");
}

TEST_F(MembershipNativeBridgeTest, SupportIsThePluginsAnswer) {
  EXPECT_TRUE(MembershipNativeBridge::AndroidSupported());
  plugin_->supported = false;
  EXPECT_FALSE(MembershipNativeBridge::AndroidSupported());
}

}  // namespace
