#pragma once

#include <variant>

#include "engine/core/math.h"

namespace engine {

// A box in world space: its centre, its two unit axes and its half extents along them.
struct WorldBox {
  Vec2 center;
  Vec2 axisX{1, 0};
  Vec2 axisY{0, 1};
  Vec2 halfSize;
};

struct WorldCircle {
  Vec2 center;
  float radius = 0.0f;
};

using Shape2D = std::variant<WorldBox, WorldCircle>;

}  // namespace engine
