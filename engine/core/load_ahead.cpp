#include "engine/core/load_ahead.h"

namespace engine {

void LoadAhead::Update() {
  if (pending_.empty()) return;
  std::function<void()> step = std::move(pending_.front());
  pending_.pop_front();
  step();
}

}  // namespace engine
