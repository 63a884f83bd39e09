#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine {

class Collider2D;

// Point queries over the colliders that are enabled on active objects. The answers are for now:
// keep `Ref`s, not these pointers, across frames.
class Physics2D {
 public:
  // Every collider containing `worldPoint`, nearest the camera first (smaller z); on equal z the
  // one enabled last comes first.
  static std::vector<Collider2D*> OverlapPointAll(Vec2 worldPoint);
  // The first of those, or null.
  static Collider2D* OverlapPoint(Vec2 worldPoint);
};

}  // namespace engine
