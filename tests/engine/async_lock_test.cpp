#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/async/async_lock.h"
#include "engine/async/cancellation_source.h"
#include "engine/async/task_completion_source.h"
#include "support/test_runtime.h"

namespace {

using engine::AsyncLock;
using engine::Task;

// Takes the lock, notes its turn, holds it until release finishes, then lets go.
Task<void> Turn(AsyncLock& lock, std::string name, Task<void> release,
                engine::CancellationToken token, std::vector<std::string>& order) {
  auto holder = co_await lock.LockAsync(token);
  order.push_back(name);
  co_await release;
}

TEST(AsyncLockTest, WaitersGetTheSlotOneAtATimeInTheOrderTheyAsked) {
  testing_support::TestRuntime test;
  AsyncLock lock;
  std::vector<std::string> order;
  engine::TaskCompletionSource<void> releaseA, releaseB, releaseC;
  auto a = Turn(lock, "a", releaseA.GetTask(), {}, order);
  auto b = Turn(lock, "b", releaseB.GetTask(), {}, order);
  auto c = Turn(lock, "c", releaseC.GetTask(), {}, order);
  EXPECT_EQ(order, (std::vector<std::string>{"a"}));
  EXPECT_EQ(lock.WaitingCount(), 2u);

  releaseC.TrySetResult();
  releaseA.TrySetResult();
  test.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b"}));
  releaseB.TrySetResult();
  test.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_TRUE(c.IsCompletedSuccessfully());
  EXPECT_FALSE(lock.IsHeld());
}

TEST(AsyncLockTest, AWaiterCancelledInTheQueueLeavesItAndNeverGetsTheSlot) {
  testing_support::TestRuntime test;
  AsyncLock lock;
  std::vector<std::string> order;
  engine::CancellationSource cancelB;
  engine::TaskCompletionSource<void> releaseA;
  auto a = Turn(lock, "a", releaseA.GetTask(), {}, order);
  auto b = Turn(lock, "b", engine::CompletedTask(), cancelB.Token(), order);
  auto c = Turn(lock, "c", engine::CompletedTask(), {}, order);

  cancelB.Cancel();
  EXPECT_EQ(lock.WaitingCount(), 1u);
  test.Step();
  EXPECT_EQ(b.Status(), engine::TaskStatus::Canceled);
  EXPECT_TRUE(lock.IsHeld());

  releaseA.TrySetResult();
  test.Step(2);
  EXPECT_EQ(order, (std::vector<std::string>{"a", "c"}));
  EXPECT_FALSE(lock.IsHeld());
  EXPECT_EQ(lock.LockAsync(cancelB.Token()).Status(), engine::TaskStatus::Canceled);
}

}  // namespace
