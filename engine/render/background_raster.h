#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

// Art made on a few worker threads, so that no frame waits for it; the main thread takes the
// finished pixels by name. A job must own everything it reads: a worker touches nothing else.
// Work still queued is dropped and the workers joined when this goes (each process reset).
class BackgroundRaster {
 public:
  struct Made {
    std::shared_ptr<Texture> texture;  // null when it could not be made
    std::string problem;               // why, for the main thread to log
    // What is left once the pixels are handed over (keeping them on disk), owning all it uses;
    // it returns a problem for TakeProblems, or nothing.
    std::function<std::string()> afterwards;
  };
  using Job = std::function<Made()>;

  // One worker per core, leaving the main thread its own, within these bounds.
  static constexpr unsigned kMostWorkers = 8;
  static unsigned WorkersForThisMachine();

  BackgroundRaster() : BackgroundRaster(WorkersForThisMachine()) {}
  explicit BackgroundRaster(unsigned workers);
  ~BackgroundRaster();
  BackgroundRaster(const BackgroundRaster&) = delete;
  BackgroundRaster& operator=(const BackgroundRaster&) = delete;

  void Start(std::string name, Job job);
  // Queued, being made or made and not yet taken.
  bool Knows(std::string_view name) const;
  // The made result, taken once; nullopt while it is still being made or when unknown.
  std::optional<Made> TakeIfMade(std::string_view name);
  // Waits for a known job (and makes it here when no worker has begun it).
  std::optional<Made> TakeWaiting(std::string_view name);
  // Returns once nothing is queued, being made or left to do afterwards.
  void WaitIdle();
  // What went wrong in the work done afterwards since the last call.
  std::vector<std::string> TakeProblems();

 private:
  void Work();
  // Runs `afterwards` as work in flight and keeps its problem; called and returns with `lock` held.
  void Finish(std::unique_lock<std::mutex>& lock, std::function<std::string()> afterwards);

  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::deque<std::pair<std::string, Job>> queued_;
  std::set<std::string, std::less<>> running_;
  std::map<std::string, Made, std::less<>> made_;
  // Left over from jobs the main thread made itself, for the workers.
  std::deque<std::function<std::string()>> leftovers_;
  int finishing_ = 0;
  std::vector<std::string> problems_;
  bool stopping_ = false;
  // Started as work comes, up to mostWorkers_.
  unsigned mostWorkers_;
  std::vector<std::thread> workers_;
};

}  // namespace engine
