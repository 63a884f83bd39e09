/*
 * Runs named jobs on a pool of threads that grows with demand, and holds each result until it is
 * taken. A name moves from queued_ to running_ to made_ under mutex_, while the jobs themselves
 * run unlocked. Workers and waiting callers share one condition variable, so changes wake everyone
 * and each rechecks its own condition.
 */
#include "engine/render/background_raster.h"

#include <algorithm>
#include <utility>

namespace engine {

unsigned BackgroundRaster::WorkersForThisMachine() {
  // Zero when the machine does not say.
  const unsigned cores = std::thread::hardware_concurrency();
  // 0 or 1 cores give one worker, 4 give three, 16 give eight.
  return std::clamp(cores > 1 ? cores - 1 : 1u, 1u, kMostWorkers);
}

BackgroundRaster::BackgroundRaster(unsigned workers) : mostWorkers_(std::max(workers, 1u)) {}

BackgroundRaster::~BackgroundRaster() {
  {
    std::lock_guard lock(mutex_);
    // Set under the lock so that a worker about to wait cannot miss it. The joins come after the
    // lock is released, since a worker needs the mutex to leave; one in mid-job finishes that job
    // first.
    stopping_ = true;
    queued_.clear();
    leftovers_.clear();
  }
  changed_.notify_all();
  for (std::thread& worker : workers_) worker.join();
}

void BackgroundRaster::Start(std::string name, Job job) {
  {
    std::lock_guard lock(mutex_);
    queued_.emplace_back(std::move(name), std::move(job));
    // A thread is added only when jobs outnumber workers: one busy worker and one new job give 1 <
    // 2, but two idle workers and one job give 2 < 1, so none.
    if (workers_.size() < std::min<std::size_t>(mostWorkers_, queued_.size() + running_.size()))
      workers_.emplace_back([this] { Work(); });
  }
  changed_.notify_all();
}

bool BackgroundRaster::Knows(std::string_view name) const {
  std::lock_guard lock(mutex_);
  return made_.contains(name) || running_.contains(name) ||
         std::any_of(queued_.begin(), queued_.end(),
                     [&](const auto& queued) { return queued.first == name; });
}

std::optional<BackgroundRaster::Made> BackgroundRaster::TakeIfMade(std::string_view name) {
  std::lock_guard lock(mutex_);
  auto found = made_.find(name);
  if (found == made_.end()) return std::nullopt;
  Made made = std::move(found->second);
  made_.erase(found);
  return made;
}

std::optional<BackgroundRaster::Made> BackgroundRaster::TakeWaiting(std::string_view name) {
  std::unique_lock lock(mutex_);
  auto queued = std::find_if(queued_.begin(), queued_.end(),
                             [&](const auto& entry) { return entry.first == name; });
  if (queued != queued_.end()) {
    Job job = std::move(queued->second);
    queued_.erase(queued);
    lock.unlock();
    Made made = job();
    lock.lock();
    // Left to a worker so the caller gets its pixels at once. One exists, since Start made it when
    // the job was queued.
    if (made.afterwards) leftovers_.push_back(std::move(made.afterwards));
    changed_.notify_all();
    return made;
  }
  // An unknown name is not running either, so it passes straight through to nullopt.
  changed_.wait(lock, [&] { return !running_.contains(name); });
  auto found = made_.find(name);
  if (found == made_.end()) return std::nullopt;
  Made made = std::move(found->second);
  made_.erase(found);
  return made;
}

void BackgroundRaster::WaitIdle() {
  std::unique_lock lock(mutex_);
  changed_.wait(lock, [&] {
    // Results not yet taken do not hold this up.
    return queued_.empty() && running_.empty() && leftovers_.empty() && finishing_ == 0;
  });
}

std::vector<std::string> BackgroundRaster::TakeProblems() {
  std::lock_guard lock(mutex_);
  return std::exchange(problems_, {});
}

void BackgroundRaster::Work() {
  std::unique_lock lock(mutex_);
  while (true) {
    changed_.wait(lock, [&] { return stopping_ || !queued_.empty() || !leftovers_.empty(); });
    if (stopping_) return;
    // Pixels someone waits for come before work left over.
    if (queued_.empty()) {
      std::function<std::string()> leftover = std::move(leftovers_.front());
      leftovers_.pop_front();
      Finish(lock, std::move(leftover));
      continue;
    }
    auto [name, job] = std::move(queued_.front());
    queued_.pop_front();
    // Entered before the lock is released, so Knows and TakeWaiting never see a gap between queued
    // and running.
    running_.insert(name);
    lock.unlock();
    Made made = job();
    lock.lock();
    std::function<std::string()> afterwards = std::move(made.afterwards);
    // Both changes happen under one lock: a waiter that sees the name leave running_ finds the
    // result in made_.
    running_.erase(name);
    made_.insert_or_assign(std::move(name), std::move(made));
    changed_.notify_all();
    if (afterwards) Finish(lock, std::move(afterwards));
  }
}

void BackgroundRaster::Finish(std::unique_lock<std::mutex>& lock,
                              std::function<std::string()> afterwards) {
  // Counted before unlocking, otherwise WaitIdle could return while this work is still under way.
  ++finishing_;
  lock.unlock();
  std::string problem = afterwards();
  // Gone before the count drops, so that nothing it owns outlives WaitIdle.
  afterwards = nullptr;
  lock.lock();
  --finishing_;
  if (!problem.empty()) problems_.push_back(std::move(problem));
  changed_.notify_all();
}

}  // namespace engine
