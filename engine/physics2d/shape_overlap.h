#pragma once

#include "engine/physics2d/shape_2d.h"

namespace engine {

// Overlap tests between world shapes. Shapes that only touch count as overlapping.
class ShapeOverlap {
 public:
  static bool Overlap(const Shape2D& a, const Shape2D& b);
  static bool Contains(const Shape2D& shape, Vec2 point);
};

}  // namespace engine
