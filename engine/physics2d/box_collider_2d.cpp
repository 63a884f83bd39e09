#include "engine/physics2d/box_collider_2d.h"

#include <cmath>

namespace engine {

Shape2D BoxCollider2D::WorldShape() const {
  Vec2 scale = WorldScale();
  float radians = transform().eulerZ() * kDegToRad;
  float c = std::cos(radians);
  float s = std::sin(radians);
  WorldBox box;
  box.center = transform().TransformPoint(offset).xy();
  box.axisX = {c, s};
  box.axisY = {-s, c};
  box.halfSize = {std::abs(size.x) * scale.x * 0.5f, std::abs(size.y) * scale.y * 0.5f};
  return box;
}

}  // namespace engine
