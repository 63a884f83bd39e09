#pragma once

#include "engine/core/math.h"

namespace engine {

// One raw pointer change as a backend (or a test) reports it. Screen pixels, lower-left origin.
struct PointerEvent {
  // Scroll is a mouse wheel (or a touchpad's two-finger scroll) over `position`.
  enum class Kind { Down, Move, Up, Scroll };

  Kind kind = Kind::Move;
  int pointerId = 0;
  Vec2 position;
  // Scroll only: wheel steps, y positive away from the user, x positive to the right.
  Vec2 scrollDelta{};
};

}  // namespace engine
