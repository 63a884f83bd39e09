#include <gtest/gtest.h>

#include "engine/async/cancellation_source.h"
#include "engine/async/delay.h"
#include "engine/async/task_completion_source.h"
#include "engine/async/when_any.h"
#include "support/test_runtime.h"

namespace {

using engine::CancellationSource;
using engine::TaskStatus;

TEST(AsyncTimeTest, ADelayEndsInTheFirstFrameThatReachesItsTimeOnTheInjectedClock) {
  testing_support::TestRuntime test;
  auto delay = engine::Delay(0.5);
  test.Step(29);
  EXPECT_FALSE(delay.IsCompleted());
  test.Step();
  EXPECT_TRUE(delay.IsCompletedSuccessfully());
  EXPECT_TRUE(engine::Delay(0).IsCompletedSuccessfully());
}

TEST(AsyncTimeTest, ADelayIsCancelledByItsToken) {
  testing_support::TestRuntime test;
  CancellationSource cancel;
  auto delay = engine::Delay(10, cancel.Token());
  test.Step();
  cancel.Cancel();
  EXPECT_EQ(delay.Status(), TaskStatus::Canceled);
  EXPECT_EQ(engine::Delay(10, cancel.Token()).Status(), TaskStatus::Canceled);
}

TEST(AsyncTimeTest, WhenAnyGivesTheTaskThatFinishedFirst) {
  testing_support::TestRuntime test;
  engine::TaskCompletionSource<int> answer;
  CancellationSource cancel;
  auto timedOut = engine::WhenAny(answer.GetTask(), engine::Delay(60, cancel.Token()));
  test.StepSeconds(59.9f);
  EXPECT_FALSE(timedOut.IsCompleted());
  test.StepSeconds(0.2f);
  ASSERT_TRUE(timedOut.IsCompleted());
  EXPECT_EQ(timedOut.Result(), 1u);

  auto delay = engine::Delay(60, cancel.Token());
  auto answered = engine::WhenAny(answer.GetTask(), delay);
  answer.TrySetResult(7);
  test.Step();
  EXPECT_EQ(answered.Result(), 0u);
  // The loser runs on until its caller ends it.
  EXPECT_FALSE(delay.IsCompleted());
  cancel.Cancel();
  test.Step();
  EXPECT_EQ(delay.Status(), TaskStatus::Canceled);
}

TEST(AsyncTimeTest, CancelAfterFollowsTheClockAndALaterCallReplacesTheTime) {
  testing_support::TestRuntime test;
  CancellationSource cancel;
  cancel.CancelAfter(1.0);
  test.StepSeconds(0.5f);
  cancel.CancelAfter(1.0);
  test.StepSeconds(0.9f);
  EXPECT_FALSE(cancel.IsCancellationRequested());
  test.StepSeconds(0.2f);
  EXPECT_TRUE(cancel.IsCancellationRequested());
}

TEST(AsyncTimeTest, ALinkedSourceFollowsEachOfItsTokensUntilItIsDropped) {
  testing_support::TestRuntime test;
  CancellationSource first;
  CancellationSource second;
  auto linked = CancellationSource::CreateLinked({first.Token(), second.Token()});
  second.Cancel();
  EXPECT_TRUE(linked.IsCancellationRequested());
  EXPECT_FALSE(first.IsCancellationRequested());

  auto late = CancellationSource::CreateLinked({second.Token()});
  EXPECT_TRUE(late.IsCancellationRequested());

  auto dropped =
      std::make_unique<CancellationSource>(CancellationSource::CreateLinked({first.Token()}));
  auto token = dropped->Token();
  dropped.reset();
  first.Cancel();
  EXPECT_FALSE(token.IsCancellationRequested());
}

TEST(AsyncTimeTest, ACallbackRegisteredOnACancelledTokenRunsAtOnce) {
  CancellationSource cancel;
  int calls = 0;
  auto kept = cancel.Token().Register([&] { ++calls; });
  cancel.Cancel();
  cancel.Cancel();
  EXPECT_EQ(calls, 1);
  auto late = cancel.Token().Register([&] { ++calls; });
  EXPECT_EQ(calls, 2);
  EXPECT_THROW(cancel.Token().ThrowIfCancellationRequested(), engine::OperationCanceled);
  EXPECT_FALSE(engine::CancellationToken::None().CanBeCanceled());
}

}  // namespace
