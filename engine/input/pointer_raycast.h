#pragma once

#include "engine/core/math.h"

namespace engine {

class GameObject;

// What a pointer at a screen point hits, in the one order that drawing uses: the screen layers
// from the top down, then the 2D colliders seen through the main camera, topmost first. Objects
// on the "Ignore Raycast" layer are never hit.
class PointerRaycast {
 public:
  static GameObject* Topmost(Vec2 screenPoint);
};

}  // namespace engine
