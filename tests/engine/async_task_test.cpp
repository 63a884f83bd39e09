#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/async/fire_and_forget.h"
#include "engine/async/task.h"
#include "engine/async/task_completion_source.h"
#include "engine/core/time.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::Task;
using engine::TaskCompletionSource;
using engine::TaskStatus;

Task<int> PlusOne(Task<int> source, std::vector<std::string>& trace) {
  int value = co_await source;
  trace.push_back("plus one " + std::to_string(value));
  co_return value + 1;
}

Task<int> Twice(Task<int> source, std::vector<std::string>& trace) {
  int value = co_await PlusOne(source, trace);
  trace.push_back("twice " + std::to_string(value));
  co_return value * 2;
}

Task<void> Forward(Task<int> source) {
  co_await source;
}

Task<int> FramesLater(int frames, std::vector<int>& seen) {
  for (int i = 0; i < frames; ++i) {
    co_await engine::YieldFrame();
    seen.push_back(engine::Time::frameCount());
  }
  co_return frames;
}

TEST(AsyncTaskTest, ContinuationsRunFromTheLoopNeverInsideTheCompletingCall) {
  testing_support::TestRuntime test;
  std::vector<std::string> trace;
  TaskCompletionSource<int> source;
  Task<int> waiting = Twice(source.GetTask(), trace);
  EXPECT_EQ(waiting.Status(), TaskStatus::Running);

  EXPECT_TRUE(source.TrySetResult(4));
  EXPECT_TRUE(trace.empty());
  EXPECT_FALSE(waiting.IsCompleted());
  EXPECT_FALSE(source.TrySetResult(5));

  // Both levels unwind in the one pass of the next frame.
  test.Step();
  EXPECT_EQ(trace, (std::vector<std::string>{"plus one 4", "twice 5"}));
  ASSERT_TRUE(waiting.IsCompletedSuccessfully());
  EXPECT_EQ(waiting.Result(), 10);
}

TEST(AsyncTaskTest, AnAlreadyCompletedTaskIsAwaitedWithoutWaitingAndHandsOnItsFailure) {
  testing_support::TestRuntime test;
  std::vector<std::string> trace;
  Task<int> done = PlusOne(engine::FromResult(1), trace);
  EXPECT_EQ(trace, (std::vector<std::string>{"plus one 1"}));
  EXPECT_EQ(done.Result(), 2);

  Task<int> failed = PlusOne(
      engine::FromException<int>(std::make_exception_ptr(std::runtime_error("no reply"))), trace);
  EXPECT_EQ(failed.Status(), TaskStatus::Faulted);
  EXPECT_THROW(failed.Result(), std::runtime_error);
  EXPECT_EQ(trace.size(), 1u);
}

TEST(AsyncTaskTest, SeveralCallersAwaitOneTaskAndEachGetsTheResult) {
  testing_support::TestRuntime test;
  std::vector<std::string> trace;
  TaskCompletionSource<int> source;
  Task<int> shared = PlusOne(source.GetTask(), trace);
  Task<int> first = PlusOne(shared, trace);
  Task<int> second = Twice(shared, trace);
  source.TrySetResult(1);
  test.Step();
  EXPECT_EQ(first.Result(), 3);
  EXPECT_EQ(second.Result(), 6);
  EXPECT_EQ(shared.Result(), 2);
}

TEST(AsyncTaskTest, CancellationPassesThroughEveryLevelAsTheOneCancellationError) {
  testing_support::TestRuntime test;
  TaskCompletionSource<int> source;
  std::vector<std::string> trace;
  Task<int> inner = Twice(source.GetTask(), trace);
  Task<void> outer = Forward(inner);
  source.TrySetCanceled();
  test.Step();
  EXPECT_EQ(inner.Status(), TaskStatus::Canceled);
  EXPECT_EQ(outer.Status(), TaskStatus::Canceled);
  EXPECT_THROW(outer.Result(), engine::OperationCanceled);
  EXPECT_TRUE(trace.empty());
  EXPECT_EQ(engine::FromCanceled<int>().Status(), TaskStatus::Canceled);
}

TEST(AsyncTaskTest, AYieldResumesInTheNextFrameOnly) {
  testing_support::TestRuntime test;
  test.Step();  // frame 1
  std::vector<int> seen;
  Task<int> walking = FramesLater(3, seen);
  EXPECT_TRUE(seen.empty());
  test.Step(3);
  EXPECT_EQ(seen, (std::vector<int>{2, 3, 4}));
  EXPECT_EQ(walking.Result(), 3);
}

TEST(AsyncTaskTest, FireAndForgetLogsAFailureButNotACancellation) {
  testing_support::TestRuntime test;
  testing_support::LogCapture log;
  TaskCompletionSource<int> failing;
  TaskCompletionSource<int> cancelled;
  TaskCompletionSource<int> fine;
  engine::FireAndForget(failing.GetTask(), "Restore");
  engine::FireAndForget(cancelled.GetTask(), "Refresh");
  engine::FireAndForget(fine.GetTask(), "Save");
  failing.TrySetException(std::make_exception_ptr(std::runtime_error("store\nlost")));
  cancelled.TrySetCanceled();
  fine.TrySetResult(1);
  EXPECT_TRUE(log.lines().empty());
  test.Step();
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_EQ(log.lines()[0].level, engine::LogLevel::Warning);
  EXPECT_EQ(log.lines()[0].text, "Restore failed: store?lost");
}

struct Witness {
  bool* ended;
  ~Witness() { *ended = true; }
};

Task<void> WaitForever(Task<int> never, bool* ended) {
  Witness witness{ended};
  co_await never;
}

TEST(AsyncTaskTest, AResetEndsFramesThatWaitForSomethingThatWillNeverCome) {
  bool ended = false;
  {
    testing_support::TestRuntime test;
    TaskCompletionSource<int> never;
    Task<void> waiting = WaitForever(never.GetTask(), &ended);
    test.Step();
    EXPECT_FALSE(ended);
  }
  // The test runtime resets the process state when it goes.
  EXPECT_TRUE(ended);
}

}  // namespace
