#pragma once

#include "engine/core/math.h"

namespace engine {

// One raw pointer change as a backend (or a test) reports it. Screen pixels, lower-left origin.
struct PointerEvent {
  enum class Kind { Down, Move, Up };

  Kind kind = Kind::Move;
  int pointerId = 0;
  Vec2 position;
};

}  // namespace engine
