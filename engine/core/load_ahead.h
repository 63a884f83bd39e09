#pragma once

#include <cstddef>
#include <deque>
#include <functional>

#include "engine/core/component.h"

namespace engine {

// Loads what a scene still to come needs (its sprites, its clips) one step a frame, so that no
// frame of the scene showing now stalls on it and the next scene finds it loaded. Steps left
// when the component goes are done by the scene that needs them, as usual.
class LoadAhead : public Component {
 public:
  void Queue(std::function<void()> step);
  // A step that may not be done yet (work left to another thread): false puts it back at the end.
  void QueueUntilDone(std::function<bool()> step) { pending_.push_back(std::move(step)); }
  std::size_t pending() const { return pending_.size(); }

  void Update() override;

 private:
  std::deque<std::function<bool()>> pending_;
};

}  // namespace engine
