#pragma once

#include "engine/core/math.h"

namespace engine {

// Process-wide input settings and the last pointer position, as the game polls them.
class Input {
 public:
  static constexpr int kMousePointerId = -1;

  // When off, a pointer that goes down while another one is held is ignored until it lifts.
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool enabled);
  // Where the last pointer event happened, screen pixels from the lower-left corner.
  static Vec2 mousePosition();

 private:
  friend class EventSystem;
  static void SetMousePosition(Vec2 position);
};

}  // namespace engine
