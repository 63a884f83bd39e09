#include "engine/async/async_loop.h"

#include <algorithm>
#include <deque>
#include <exception>
#include <map>
#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/process_state.h"

namespace engine {
namespace {

struct Timer {
  double due;
  AsyncLoop::Work work;
};

struct LoopState {
  std::deque<AsyncLoop::Work> ready;
  std::vector<AsyncLoop::Work> nextFrame;
  std::map<std::uint64_t, Timer> timers;
  std::vector<std::function<bool()>> polls;
  std::unordered_set<void*> frames;
  std::uint64_t nextTimerId = 1;
  // A pass posted before a reset belongs to the old runtime and does nothing.
  std::uint64_t generation = 0;
  bool passPosted = false;
  bool inPass = false;
  bool tearingDown = false;
};

// Never destroyed: frames still waiting at exit stay reachable instead of reading as leaks.
LoopState& Loop() {
  static LoopState* state = new LoopState;
  return *state;
}

void RunGuarded(const AsyncLoop::Work& work) {
  try {
    work();
  } catch (const std::exception& e) {
    Log::Error(std::string("Async work failed: ") + e.what());
  } catch (...) {
    Log::Error("Async work failed");
  }
}

bool HasWork(const LoopState& loop) {
  return !loop.ready.empty() || !loop.nextFrame.empty() || !loop.timers.empty() ||
         !loop.polls.empty();
}

void RunPass(std::uint64_t generation);

void PostPass() {
  LoopState& loop = Loop();
  if (loop.passPosted || loop.inPass) return;
  loop.passPosted = true;
  std::uint64_t generation = loop.generation;
  MainThreadQueue::Post([generation] { RunPass(generation); });
}

void RunPolls(LoopState& loop) {
  auto polls = std::move(loop.polls);
  loop.polls.clear();
  std::vector<std::function<bool()>> kept;
  for (auto& poll : polls) {
    bool again = false;
    RunGuarded([&] { again = poll(); });
    if (again) kept.push_back(std::move(poll));
  }
  // Polls added while polling come after the ones that were there.
  kept.insert(kept.end(), std::make_move_iterator(loop.polls.begin()),
              std::make_move_iterator(loop.polls.end()));
  loop.polls = std::move(kept);
}

void ReadyDueTimers(LoopState& loop) {
  double now = AsyncLoop::Now();
  std::vector<std::pair<double, std::uint64_t>> due;
  for (const auto& [id, timer] : loop.timers)
    if (timer.due <= now) due.push_back({timer.due, id});
  std::sort(due.begin(), due.end());
  for (const auto& [when, id] : due) {
    loop.ready.push_back(std::move(loop.timers.at(id).work));
    loop.timers.erase(id);
  }
}

void RunPass(std::uint64_t generation) {
  LoopState& loop = Loop();
  if (generation != loop.generation) return;
  loop.passPosted = false;
  loop.inPass = true;
  RunPolls(loop);
  ReadyDueTimers(loop);
  for (auto& work : loop.nextFrame) loop.ready.push_back(std::move(work));
  loop.nextFrame.clear();
  while (!loop.ready.empty()) {
    AsyncLoop::Work work = std::move(loop.ready.front());
    loop.ready.pop_front();
    RunGuarded(work);
  }
  loop.inPass = false;
  if (HasWork(loop)) PostPass();
}

// Ends every frame still suspended and drops all pending work: a new runtime starts clean.
void Reset() {
  LoopState& loop = Loop();
  ++loop.generation;
  loop.tearingDown = true;
  std::vector<void*> frames(loop.frames.begin(), loop.frames.end());
  for (void* address : frames) {
    // Ending one frame can end no other, but check anyway before touching it.
    if (loop.frames.count(address)) std::coroutine_handle<>::from_address(address).destroy();
  }
  loop.ready.clear();
  loop.nextFrame.clear();
  loop.timers.clear();
  loop.polls.clear();
  loop.passPosted = false;
  loop.inPass = false;
  loop.tearingDown = false;
}

const bool kResetRegistered = (ProcessState::AddResetHook(Reset), true);

}  // namespace

void AsyncLoop::Schedule(Work work) {
  static_cast<void>(kResetRegistered);
  LoopState& loop = Loop();
  if (loop.tearingDown) return;
  loop.ready.push_back(std::move(work));
  PostPass();
}

void AsyncLoop::NextFrame(Work work) {
  LoopState& loop = Loop();
  if (loop.tearingDown) return;
  loop.nextFrame.push_back(std::move(work));
  PostPass();
}

std::uint64_t AsyncLoop::At(double dueSeconds, Work work) {
  LoopState& loop = Loop();
  if (loop.tearingDown) return 0;
  std::uint64_t id = loop.nextTimerId++;
  loop.timers.emplace(id, Timer{dueSeconds, std::move(work)});
  PostPass();
  return id;
}

void AsyncLoop::CancelTimer(std::uint64_t id) {
  Loop().timers.erase(id);
}

void AsyncLoop::PollEachFrame(std::function<bool()> poll) {
  LoopState& loop = Loop();
  if (loop.tearingDown) return;
  loop.polls.push_back(std::move(poll));
  PostPass();
}

std::uint64_t AsyncLoop::Generation() {
  return Loop().generation;
}

double AsyncLoop::Now() {
  return Clocks::Current().RealSeconds();
}

void AsyncLoop::AddFrame(std::coroutine_handle<> frame) {
  static_cast<void>(kResetRegistered);
  Loop().frames.insert(frame.address());
}

void AsyncLoop::RemoveFrame(std::coroutine_handle<> frame) {
  Loop().frames.erase(frame.address());
}

}  // namespace engine
