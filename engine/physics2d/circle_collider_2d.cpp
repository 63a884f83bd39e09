#include "engine/physics2d/circle_collider_2d.h"

#include <algorithm>
#include <cmath>

namespace engine {

Shape2D CircleCollider2D::WorldShape() const {
  Vec2 scale = WorldScale();
  return WorldCircle{transform().TransformPoint(offset).xy(),
                     std::abs(radius) * std::max(scale.x, scale.y)};
}

}  // namespace engine
