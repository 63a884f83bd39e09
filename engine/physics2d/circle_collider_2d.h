#pragma once

#include "engine/physics2d/collider_2d.h"

namespace engine {

// A circle of `radius` around `offset`; it grows with the larger of the object's two scales.
class CircleCollider2D final : public Collider2D {
 public:
  float radius = 0.5f;

  Shape2D WorldShape() const override;
};

}  // namespace engine
