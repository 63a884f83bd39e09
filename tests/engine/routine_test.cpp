/*
 * Checks when a coroutine runs: up to its first wait inside StartCoroutine, and from then on in
 * the step where its wait is over. Walker records the frame number as it goes, with 100 or 200
 * added in the nested routine, so one list shows both order and timing.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/time.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

using engine::GameObject;
using engine::Routine;

namespace {

class Walker : public engine::Component {
 public:
  Routine Inner() {
    steps.push_back(100 + engine::Time::frameCount());
    co_await engine::NextFrame();
    steps.push_back(200 + engine::Time::frameCount());
  }
  Routine Walk() {
    steps.push_back(engine::Time::frameCount());
    co_await engine::NextFrame();
    steps.push_back(engine::Time::frameCount());
    co_await Inner();
    co_await engine::WaitSeconds(0.05f);
    steps.push_back(engine::Time::frameCount());
    co_await engine::WaitUntil([this] { return go; });
    steps.push_back(-1);
  }
  Routine Fail() {
    co_await engine::NextFrame();
    throw std::runtime_error("broken step");
  }
  std::vector<int> steps;
  bool go = false;
};

TEST(RoutineTest, RunsAtOnceThenResumesByItsWaitsIncludingNestedRoutines) {
  testing_support::TestRuntime test;
  auto* walker = GameObject::Create("Walker")->AddComponent<Walker>();
  test.Step();  // frame 1
  walker->StartCoroutine(walker->Walk());
  EXPECT_EQ(walker->steps, (std::vector<int>{1}));
  test.Step(3);  // frames 2..4
  // Frame 2 resumes Walk and enters Inner at once, giving 2 and 102. Frame 3 ends Inner with 203,
  // and Walk goes on to WaitSeconds in that same frame.
  EXPECT_EQ(walker->steps, (std::vector<int>{1, 2, 102, 203}));
  test.Step(3);  // 0.05 s after frame 3 is reached at frame 6
  EXPECT_EQ(walker->steps.back(), 6);
  test.Step(2);
  EXPECT_EQ(walker->steps.back(), 6);
  walker->go = true;
  test.Step();
  EXPECT_EQ(walker->steps.back(), -1);
}

TEST(RoutineTest, StopsWhenItsObjectIsSwitchedOffOrItFails) {
  testing_support::TestRuntime test;
  testing_support::LogCapture log;
  auto* walker = GameObject::Create("Walker")->AddComponent<Walker>();
  walker->StartCoroutine(walker->Walk());
  walker->gameObject().SetActive(false);
  walker->gameObject().SetActive(true);
  test.Step(10);
  // Only the entry made at the start is there: switching off ends the routine, and switching on
  // again does not resume it.
  EXPECT_EQ(walker->steps.size(), 1u);

  walker->StartCoroutine(walker->Fail());
  // The first step resumes the routine into its throw. The exception ends up in the log and does
  // not leave Step.
  test.Step(2);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "broken step"));
}

}  // namespace
