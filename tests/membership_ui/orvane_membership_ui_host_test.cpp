/*
 * Tests the host that owns the account card, its blocker and the parent gate, from start-up to
 * closing. The host exists once the membership has been configured, and its static entry points
 * must still answer when it does not. Opening the settings account creates the card and switches
 * the blocker on; closing it calls the parent area's reopen hook. Store links from the card pass
 * through the same gate as a settings confirmation, so one of the two has to wait for the other to
 * finish.
 */
#include <gtest/gtest.h>

#include "app/root/parent_area_hooks.h"
#include <optional>
#include <string>
#include <vector>

#include "app/gate/parent_auth.h"
#include "engine/core/game_object.h"
#include "engine/platform/app_info.h"
#include "membership/collection/membership_collection_runtime.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/uitk/panel.h"
#include "main/pellmoor_membership_app.h"
#include "membership/membership_runtime.h"
#include "membership/transport/membership_exception.h"
#include "membership_ui/membership_account_modal.h"
#include "membership_ui/membership_account_view.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "ui_host_fixture.h"

namespace {

using membership_ui_tests::UiHostFixture;

class OrvaneMembershipUiHostTest : public UiHostFixture {
 protected:
  // Counts the card objects under the host by name; without a host the loop does not run and the
  // count is 0.
  int CardObjects() {
    int count = 0;
    engine::GameObject* host = engine::GameObject::Find(OrvaneMembershipUiHost::kObjectName);
    for (int i = 0; host && i < host->childCount(); ++i)
      count += host->GetChild(i)->name() == MembershipAccountView::kObjectName;
    return count;
  }
};

TEST_F(OrvaneMembershipUiHostTest, AnAppMissingFromTheMakersTableGetsNoHostAndNoGate) {
  EXPECT_THROW(PellmoorMembershipApp::InitializeAs("noSuchApp"), MembershipException);
  EXPECT_EQ(OrvaneMembershipUiHost::Instance(), nullptr);
  EXPECT_EQ(engine::GameObject::Find(OrvaneMembershipUiHost::kObjectName), nullptr);
  EXPECT_FALSE(OrvaneMembershipUiHost::IsShowing());
  // With no host the question is answered at once, and the answer is no: a caller neither waits
  // for a gate that cannot open nor is let through.
  auto answer = OrvaneMembershipUiHost::ConfirmSettingsParentAsync({});
  ASSERT_TRUE(answer.IsCompletedSuccessfully());
  EXPECT_FALSE(answer.Result());
  OrvaneMembershipUiHost::OpenSettingsAccount();
  EXPECT_EQ(engine::GameObject::Find(MembershipAccountView::kObjectName), nullptr);
}

TEST_F(OrvaneMembershipUiHostTest, TheHostIsAComponentOnItsKeptObjectOnceConfigured) {
  StartMembership();
  engine::GameObject* object = engine::GameObject::Find(OrvaneMembershipUiHost::kObjectName);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(object->GetComponent<OrvaneMembershipUiHost>(), OrvaneMembershipUiHost::Instance());
  // Installing again must keep the existing component, so code holding the host's pointer stays
  // valid.
  OrvaneMembershipUiHost::Install();
  EXPECT_EQ(object->GetComponent<OrvaneMembershipUiHost>(), OrvaneMembershipUiHost::Instance());
  // Loading another scene would destroy an ordinary object; finding the same pointer afterwards
  // shows that this one is kept.
  test().runtime().LoadSceneNow("AccountHostRoot");
  Step();
  EXPECT_EQ(engine::GameObject::Find(OrvaneMembershipUiHost::kObjectName), object);
}

TEST_F(OrvaneMembershipUiHostTest, TwoOpensMakeOneCardAndClosingReturnsToTheParentAreaOnce) {
  StartMembership();
  int reopened = 0;
  // The comma expression counts the call and then reports success to the host.
  ParentAreaHooks::Install([&] { return ++reopened, true; }, [] { return false; });
  OrvaneMembershipUiHost::OpenSettingsAccount();
  OrvaneMembershipUiHost::OpenSettingsAccount();
  Step();
  EXPECT_EQ(CardObjects(), 1);
  EXPECT_TRUE(OrvaneMembershipUiHost::IsShowing());
  EXPECT_EQ(view()->mode(), "email");
  Click("close-account");
  EXPECT_FALSE(host().Account().IsOpen());
  EXPECT_EQ(reopened, 1);
  // Further frames must not call the hook again: it belongs to the moment of closing, not to the
  // closed state.
  Step(3);
  EXPECT_EQ(reopened, 1);
  EXPECT_FALSE(OrvaneMembershipUiHost::IsShowing());
}

TEST_F(OrvaneMembershipUiHostTest, TheBlockerIsOpaqueAt32760ExactlyWhileTheCardIsOpen) {
  StartMembership();
  EXPECT_EQ(host().Blocker(), nullptr);
  OrvaneMembershipUiHost::OpenSettingsAccount();
  // Fetched before any frame has run, because the blocker must cover the screen from the moment of
  // opening. It sorts at 32760, below the card's panel at 32765, so the card stays on top of it.
  engine::GameObject* blocker = host().Blocker();
  ASSERT_NE(blocker, nullptr);
  EXPECT_EQ(blocker->name(), OrvaneMembershipUiHost::kBlockerName);
  EXPECT_TRUE(blocker->activeInHierarchy());
  EXPECT_EQ(blocker->GetComponent<engine::Canvas>()->sortingOrder(), 32760);
  auto* image = blocker->FindChild(OrvaneMembershipUiHost::kBlockerImageName)
                    ->GetComponent<engine::Image>();
  EXPECT_EQ(image->color().a, 1.0f) << "opaque from its first frame";
  EXPECT_EQ(view()->panel()->sortingOrder(), 32765);
  Step();
  host().Account().Hide();
  Step();
  EXPECT_FALSE(blocker->activeSelf());
  OrvaneMembershipUiHost::OpenSettingsAccount();
  Step();
  EXPECT_EQ(host().Blocker(), blocker) << "made once, then only switched";
  EXPECT_TRUE(blocker->activeSelf());
}

TEST_F(OrvaneMembershipUiHostTest, AStoreLinkGoesThroughTheGateAndIsIgnoredWhileTheGateIsOpen) {
  StartMembership();
  std::vector<std::string> opened;
  // Replaces the opener, so a link that passes the gate is recorded here and no browser starts.
  engine::AppInfo::SetUrlOpener(engine::AppInfo::ImmediateUrlOpener(
      [&](const std::string& url) { return opened.push_back(url), true; }));
  OrvaneMembershipUiHost::OpenSettingsAccount();
  Step();
  // Taken from the collection itself, since a link must belong to one of its apps to be accepted.
  std::optional<std::string> link = MembershipCollectionRuntime::Current().apps.front().StoreUrl();
  ASSERT_TRUE(link);

  auto answer = host().ConfirmParentAsync({});
  view()->OpenCollectionApp(*link);
  EXPECT_FALSE(host().ExternalLinkOpen()) << "dropped while the gate is open";
  // The gate is closed only after its panel has come in and its animation lock is off.
  StepFramesUntil([&] { return gate().panelIn && !gate().animationLock; });
  gate().popOutButton();
  StepFramesUntil([&] { return answer.IsCompleted(); });

  // The first request was dropped, not queued, so the link has to be sent again once the gate has
  // closed.
  view()->OpenCollectionApp(*link);
  EXPECT_TRUE(host().ExternalLinkOpen());
  EXPECT_TRUE(host().GateOpen()) << "the parent passes the gate before the link leaves the game";
  PassGate();
  // The link counts as open until the gate's answer has been dealt with; after that the opener
  // must have been called exactly once.
  ASSERT_TRUE(StepFramesUntil([&] { return !host().ExternalLinkOpen(); }));
  EXPECT_EQ(opened, std::vector<std::string>{*link});
  view()->OpenCollectionApp("https://example.org/not-a-store-page");
  EXPECT_FALSE(host().ExternalLinkOpen()) << "only the collection's own store pages";
}

}  // namespace
