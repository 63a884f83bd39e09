#include "engine/render/rect_mask_2d.h"

#include <algorithm>

#include "engine/render/canvas.h"

namespace engine {

void RectMask2D::Awake() {
  transform().MakeRect();
}

Rect RectMask2D::ScreenRect(const Canvas& canvas) const {
  Vec3 corners[4];
  transform().GetWorldCorners(corners);
  Vec2 low = canvas.WorldToScreen(corners[0]);
  Vec2 high = low;
  for (const Vec3& corner : corners) {
    Vec2 screen = canvas.WorldToScreen(corner);
    low = {std::min(low.x, screen.x), std::min(low.y, screen.y)};
    high = {std::max(high.x, screen.x), std::max(high.y, screen.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

}  // namespace engine
