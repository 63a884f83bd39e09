/*
 * Checks calls that a component schedules on itself with Invoke: the frame in which they fire, and
 * how they are cancelled or dropped. Stepper records the frame number of each call in a list per
 * method, and the fixture puts a fresh Stepper on a new object for each test. Time moves only when
 * a test steps the runtime, so the expected frames are exact.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "support/test_runtime.h"

using engine::GameObject;

namespace {

class Stepper : public engine::Component {
 public:
  void Tick() { ticks.push_back(engine::Time::frameCount()); }
  void Tock() { tocks.push_back(engine::Time::frameCount()); }
  void Chain() {
    chained.push_back(engine::Time::frameCount());
    // The frame is recorded before this check, so the chain ends after three entries.
    if (chained.size() < 3) Invoke(&Stepper::Chain, 0.0f);
  }
  void CancelTock() { CancelInvoke(&Stepper::Tock); }

  std::vector<int> ticks;
  std::vector<int> tocks;
  std::vector<int> chained;
};

class DelayedCallTest : public ::testing::Test {
 protected:
  void SetUp() override { stepper = GameObject::Create("Stepper")->AddComponent<Stepper>(); }
  testing_support::TestRuntime test;
  Stepper* stepper = nullptr;
};

TEST_F(DelayedCallTest, ZeroDelayFiresInTheNextFrameAndChainsOneFrameApart) {
  test.Step();  // frame 1
  stepper->Invoke(&Stepper::Chain, 0.0f);
  test.Step(5);
  // Invoked during frame 1, the chain runs in 2, 3 and 4. Frames 5 and 6 add nothing.
  EXPECT_EQ(stepper->chained, (std::vector<int>{2, 3, 4}));
}

TEST_F(DelayedCallTest, FiresInTheFirstFrameWhoseTimeReachesTheDueTime) {
  stepper->Invoke(&Stepper::Tick, 0.05f);  // 3 frames at 60 Hz
  test.Step(2);
  EXPECT_TRUE(stepper->ticks.empty());
  test.Step();
  EXPECT_EQ(stepper->ticks, (std::vector<int>{3}));
}

TEST_F(DelayedCallTest, SeveralCallsOfOneNameStayPendingAndCancelByNameRemovesThemAll) {
  stepper->Invoke(&Stepper::Tick, 0.1f);
  stepper->Invoke(&Stepper::Tick, 0.2f);
  stepper->Invoke(&Stepper::Tock, 0.1f);
  EXPECT_TRUE(stepper->IsInvoking(&Stepper::Tick));
  // 0.15 s lies between the two Tick delays: the 0.1 s call has fired and the 0.2 s one is still
  // pending.
  test.StepSeconds(0.15f);
  EXPECT_EQ(stepper->ticks.size(), 1u);
  EXPECT_TRUE(stepper->IsInvoking(&Stepper::Tick));
  stepper->CancelInvoke(&Stepper::Tick);
  EXPECT_FALSE(stepper->IsInvoking(&Stepper::Tick));
  test.StepSeconds(0.3f);
  EXPECT_EQ(stepper->ticks.size(), 1u);
  EXPECT_EQ(stepper->tocks.size(), 1u);
}

TEST_F(DelayedCallTest, ACallDueInTheSameFrameCanCancelAnother) {
  // Both calls fall due in the same frame, so the cancel, scheduled first, must take effect on a
  // call that is already due.
  stepper->Invoke(&Stepper::CancelTock, 0.1f);
  stepper->Invoke(&Stepper::Tock, 0.1f);
  test.StepSeconds(0.2f);
  EXPECT_TRUE(stepper->tocks.empty());
}

TEST_F(DelayedCallTest, CallsOfADestroyedComponentNeverFire) {
  stepper->Invoke(&Stepper::Tick, 0.1f);
  // The raw pointer must not be used after Destroy; the Ref turns false instead.
  engine::Ref<Stepper> handle(stepper);
  GameObject::Destroy(&stepper->gameObject());
  test.StepSeconds(0.5f);
  EXPECT_FALSE(handle);
}

TEST_F(DelayedCallTest, CancelAllRemovesEveryName) {
  stepper->Invoke(&Stepper::Tick, 0.1f);
  stepper->Invoke(&Stepper::Tock, 0.1f);
  stepper->CancelInvoke();
  EXPECT_FALSE(stepper->IsInvoking());
  test.StepSeconds(0.2f);
  EXPECT_TRUE(stepper->ticks.empty());
  EXPECT_TRUE(stepper->tocks.empty());
}

}  // namespace
