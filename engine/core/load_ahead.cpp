#include "engine/core/load_ahead.h"

namespace engine {

void LoadAhead::Queue(std::function<void()> step) {
  QueueUntilDone([step = std::move(step)] {
    step();
    return true;
  });
}

void LoadAhead::Update() {
  if (pending_.empty()) return;
  std::function<bool()> step = std::move(pending_.front());
  pending_.pop_front();
  if (!step()) pending_.push_back(std::move(step));
}

}  // namespace engine
