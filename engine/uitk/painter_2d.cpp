#include "engine/uitk/painter_2d.h"

#include <cmath>

namespace engine::uitk {

void Painter2D::BeginPath() {
  path_.clear();
}

void Painter2D::MoveTo(Vec2 point) {
  path_.clear();
  path_.push_back(point);
}

void Painter2D::LineTo(Vec2 point) {
  path_.push_back(point);
}

void Painter2D::Ellipse(Vec2 center, Vec2 radii, int segments) {
  constexpr float kPi = 3.14159265358979323846f;
  for (int i = 0; i <= segments; ++i) {
    float angle = i * 2 * kPi / segments;
    Vec2 point{center.x + radii.x * std::cos(angle), center.y + radii.y * std::sin(angle)};
    if (i == 0 && path_.empty()) MoveTo(point);
    else LineTo(point);
  }
}

void Painter2D::Stroke() {
  if (path_.size() >= 2) strokes_.push_back({path_, lineWidth, strokeColor});
}

}  // namespace engine::uitk
