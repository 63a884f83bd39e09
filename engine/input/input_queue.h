#pragma once

#include <vector>

#include "engine/input/pointer_event.h"

namespace engine {

// Pointer events waiting for the next frame's event system, in the order they happened.
class InputQueue {
 public:
  // The id -100 means "no pointer" to the game and is refused with a warning.
  static void Push(PointerEvent event);
  static std::vector<PointerEvent> TakeAll();
};

}  // namespace engine
