#include "engine/core/main_thread_queue.h"

#include <deque>

#include "engine/core/process_local.h"

namespace engine {
namespace {

std::deque<std::function<void()>>& Queue() {
  static ProcessLocal<std::deque<std::function<void()>>> queue;
  return *queue;
}

}  // namespace

void MainThreadQueue::Post(std::function<void()> work) {
  Queue().push_back(std::move(work));
}

void MainThreadQueue::Drain() {
  std::deque<std::function<void()>> batch;
  batch.swap(Queue());
  while (!batch.empty()) {
    std::function<void()> work = std::move(batch.front());
    batch.pop_front();
    try {
      work();
    } catch (...) {
      // What did not run yet goes back in front of anything posted meanwhile.
      Queue().insert(Queue().begin(), std::make_move_iterator(batch.begin()),
                     std::make_move_iterator(batch.end()));
      throw;
    }
  }
}

std::size_t MainThreadQueue::Pending() {
  return Queue().size();
}

}  // namespace engine
