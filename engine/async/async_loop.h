#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>

namespace engine {

// Where the continuations of tasks run: always from the main loop, never inside the call that
// completed what they waited for. A pass runs from the main-thread queue once a frame while there
// is work: first the per-frame polls, then due timers and last frame's yields, then every
// continuation that became ready, including those made ready during the pass.
class AsyncLoop {
 public:
  using Work = std::function<void()>;

  // Runs work in the current pass when one is running, else in the next frame's pass.
  static void Schedule(Work work);
  // Runs work in the next frame's pass, never in the current one.
  static void NextFrame(Work work);
  // Runs work in the first pass at or after dueSeconds on the clock. Returns an id for CancelTimer.
  static std::uint64_t At(double dueSeconds, Work work);
  static void CancelTimer(std::uint64_t id);
  // Calls poll once a frame, before the continuations of that frame, until it returns false.
  static void PollEachFrame(std::function<bool()> poll);
  // Moves on with every process-state reset, which drops every poll, timer and continuation.
  static std::uint64_t Generation();
  // The one clock of every delay: the engine clock's real seconds since start-up.
  static double Now();

  // Task coroutines register their frames, so that a process-state reset can end those still
  // waiting for something that will never come.
  static void AddFrame(std::coroutine_handle<> frame);
  static void RemoveFrame(std::coroutine_handle<> frame);
};

}  // namespace engine
