/*
 * Drives the game's parent gate through the membership UI host and checks what the returned task
 * says. Each test asks with ConfirmParentAsync, lets the gate appear, then passes, closes, hides
 * or cancels it and steps frames until the answer arrives. The request borrows the gate's canvas,
 * so two tests also compare its sorting order before and after.
 */
#include <gtest/gtest.h>

#include "app/gate/parent_auth.h"
#include "engine/async/cancellation_source.h"
#include "engine/core/game_object.h"
#include "engine/render/canvas.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "ui_host_fixture.h"

namespace {

using membership_ui_tests::UiHostFixture;

class ParentGateOverMembershipTest : public UiHostFixture {
 protected:
  void SetUp() override { StartMembership(); }
  // Walks from the gate up to the root and keeps the last canvas met, so a canvas nested inside
  // another is passed over. At least one object on that path must carry a canvas.
  engine::Canvas& GateCanvas() {
    engine::Canvas* outermost = nullptr;
    for (engine::GameObject* o = &gate().gameObject(); o; o = o->parent())
      if (auto* canvas = o->GetComponent<engine::Canvas>()) outermost = canvas;
    return *outermost;
  }
};

TEST_F(ParentGateOverMembershipTest, APassAnswersTrueInTheFrameTheGateHidesAndPutsTheCanvasBack) {
  const int priorOrder = GateCanvas().sortingOrder();
  auto answer = host().ConfirmParentAsync({});
  EXPECT_TRUE(gate().gameObject().activeInHierarchy());
  EXPECT_EQ(GateCanvas().sortingOrder(), OrvaneMembershipUiHost::kGateOrder);
  EXPECT_TRUE(OrvaneMembershipUiHost::IsShowing());
  PassGate();
  ASSERT_TRUE(StepFramesUntil([&] { return !gate().gameObject().activeInHierarchy(); }));
  // The gate is already hidden here; one more frame is all the host gets to complete the answer.
  Step();
  ASSERT_TRUE(answer.IsCompletedSuccessfully());
  EXPECT_TRUE(answer.Result());
  EXPECT_EQ(GateCanvas().sortingOrder(), priorOrder);
  EXPECT_EQ(GateCanvas().renderMode(), engine::Canvas::RenderMode::ScreenSpaceOverlay);
  EXPECT_FALSE(OrvaneMembershipUiHost::IsShowing());
  host().updateActionParent();  // late: nothing is pending any more
}

// The game's gate hides itself and reports the pass in one step: the answer wins over the close.
TEST_F(ParentGateOverMembershipTest, AnAnswerInTheFrameOfTheCloseIsAPass) {
  auto answer = host().ConfirmParentAsync({});
  // Two frames stay below the four after which an unseen gate is given up.
  Step(2);
  gate().gameObject().SetActive(false);
  host().updateActionParent();
  // The repeated report must not disturb the answer the first one gave.
  host().updateActionParent();
  Step();
  ASSERT_TRUE(answer.IsCompletedSuccessfully());
  EXPECT_TRUE(answer.Result());
}

TEST_F(ParentGateOverMembershipTest, ClosingTheGateAnswersFalse) {
  auto answer = host().ConfirmParentAsync({});
  // The close button is pressed only once the panel is in and its animation has ended.
  StepFramesUntil([&] { return gate().panelIn && !gate().animationLock; });
  gate().popOutButton();
  ASSERT_TRUE(StepFramesUntil([&] { return answer.IsCompleted(); }));
  EXPECT_FALSE(answer.Result());
}

TEST_F(ParentGateOverMembershipTest, AGateThatNeverAppearsAnswersFalseAfterFourFrames) {
  // With its parent inactive the gate cannot become active in the hierarchy, whatever its own flag
  // says.
  gate().gameObject().parent()->SetActive(false);
  auto answer = host().ConfirmParentAsync({});
  Step(3);
  EXPECT_FALSE(answer.IsCompleted());
  Step();
  ASSERT_TRUE(answer.IsCompleted()) << "given up after the fourth frame";
  EXPECT_FALSE(answer.Result());
}

TEST_F(ParentGateOverMembershipTest, ASecondRequestInTheSameFrameAnswersFalseAtOnce) {
  auto first = host().ConfirmParentAsync({});
  auto second = OrvaneMembershipUiHost::ConfirmSettingsParentAsync({});
  // No frame is stepped in between, so the refusal has to be complete when the call returns, while
  // the first request stays pending.
  ASSERT_TRUE(second.IsCompletedSuccessfully());
  EXPECT_FALSE(second.Result());
  EXPECT_FALSE(first.IsCompleted());
}

TEST_F(ParentGateOverMembershipTest, CancellingSlidesTheGateOutAndRestoresTheCanvas) {
  const int priorOrder = GateCanvas().sortingOrder();
  engine::CancellationSource cancel;
  auto answer = host().ConfirmParentAsync(cancel.Token());
  StepFramesUntil([&] { return gate().panelIn && !gate().animationLock; });
  cancel.Cancel();
  Step();
  ASSERT_TRUE(answer.IsCanceled());
  EXPECT_EQ(GateCanvas().sortingOrder(), priorOrder);
  EXPECT_FALSE(host().GateOpen());
  // The canvas order is back after one frame, but the slide out may take more, so hiding is
  // awaited separately.
  EXPECT_TRUE(StepFramesUntil([&] { return !gate().gameObject().activeInHierarchy(); }));
  auto cancelled = host().ConfirmParentAsync(cancel.Token());
  EXPECT_TRUE(cancelled.IsCanceled()) << "a cancelled token never shows the gate";
}

}  // namespace
