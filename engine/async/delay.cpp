#include "engine/async/delay.h"

#include <cstdint>
#include <memory>

#include "engine/async/async_loop.h"
#include "engine/async/task_completion_source.h"

namespace engine {
namespace {

struct PendingDelay {
  TaskCompletionSource<void> completion;
  std::uint64_t timer = 0;
  CancellationRegistration registration;
};

}  // namespace

Task<void> Delay(double seconds, CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled();
  if (seconds <= 0.0) return CompletedTask();
  auto pending = std::make_shared<PendingDelay>();
  pending->timer =
      AsyncLoop::At(AsyncLoop::Now() + seconds, [pending] { pending->completion.TrySetResult(); });
  std::weak_ptr<PendingDelay> waiting = pending;
  pending->registration = token.Register([waiting] {
    auto delay = waiting.lock();
    if (!delay) return;
    delay->completion.TrySetCanceled();
    // Dropping the timer drops its hold on the delay, so keep it alive until here.
    AsyncLoop::CancelTimer(delay->timer);
  });
  return pending->completion.GetTask();
}

}  // namespace engine
