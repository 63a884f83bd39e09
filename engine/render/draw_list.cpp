#include "engine/render/draw_list.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace engine {
namespace {

// A pixel is painted when a quad covers its centre, so an edge may fall short of the screen's by
// less than half a pixel (scaled layouts leave such crumbs); a side off level or plumb by more
// than a crumb is a turned quad.
constexpr float kHalfPixel = 0.5f;
constexpr float kCrumb = 0.01f;

bool Spans(Vec2 low, Vec2 high, const Rect& screen) {
  return low.x < screen.x + kHalfPixel && low.y < screen.y + kHalfPixel &&
         high.x > screen.max().x - kHalfPixel && high.y > screen.max().y - kHalfPixel;
}

// Upright (each side level or plumb), unclipped or clipped outside it, and over all of it.
bool Covers(const DrawQuad& quad, const Rect& screen) {
  const auto& c = quad.corners;
  for (int i = 0; i < 4; ++i) {
    const Vec2& from = c[i];
    const Vec2& to = c[(i + 1) % 4];
    if (std::abs(from.x - to.x) > kCrumb && std::abs(from.y - to.y) > kCrumb) return false;
  }
  if (quad.clip && !Spans(quad.clip->min(), quad.clip->max(), screen)) return false;
  auto [left, right] = std::minmax({c[0].x, c[1].x, c[2].x, c[3].x});
  auto [bottom, top] = std::minmax({c[0].y, c[1].y, c[2].y, c[3].y});
  return Spans({left + kCrumb, bottom + kCrumb}, {right - kCrumb, top - kCrumb}, screen);
}

}  // namespace

void DrawList::Clear(Color background) {
  background_ = background;
  quads_.clear();
}

void DrawList::Add(DrawQuad quad) {
  if (quad.tint.a <= 0.0f) return;
  quads_.push_back(std::move(quad));
}

void DrawList::DropCovered(const Rect& screen) {
  auto cover = std::find_if(quads_.rbegin(), quads_.rend(), [&](const DrawQuad& quad) {
    return quad.opaque && quad.tint.a >= 1.0f && Covers(quad, screen);
  });
  if (cover == quads_.rend()) return;
  quads_.erase(quads_.begin(), std::prev(cover.base()));
}

}  // namespace engine
