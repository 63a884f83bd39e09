#pragma once

#include "engine/physics2d/collider_2d.h"

namespace engine {

// A rectangle of `size` around `offset`, turned with the object.
class BoxCollider2D final : public Collider2D {
 public:
  Vec2 size{1, 1};

  Shape2D WorldShape() const override;
};

}  // namespace engine
