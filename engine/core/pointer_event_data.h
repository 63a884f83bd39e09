#pragma once

#include "engine/core/math.h"

namespace engine {

// What a pointer handler is told. Screen pixels with the origin at the lower-left corner.
struct PointerEventData {
  // The mouse is -1; a finger keeps its own id (0 and up) while it touches.
  int pointerId = 0;
  Vec2 position;
  Vec2 pressPosition;
  // Movement since the previous event of this pointer.
  Vec2 delta;
  // A wheel's steps (y positive away from the user), for a scroll handler.
  Vec2 scrollDelta{};
};

}  // namespace engine
