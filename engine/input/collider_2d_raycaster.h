#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class GameObject;

// The 2D physics answers which colliders lie under a world point. The system that implements it
// is added to the runtime as a RuntimeSystem too, where the event system finds it; input thus
// needs no physics code.
class Collider2DRaycaster {
 public:
  virtual ~Collider2DRaycaster() = default;
  // Every object with an active, enabled 2D collider containing `worldPoint`, in any order.
  virtual std::vector<GameObject*> OverlapPoint(Vec2 worldPoint) = 0;
};

}  // namespace engine
