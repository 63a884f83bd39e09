#include "engine/uitk/paint_context.h"

#include <algorithm>
#include <cmath>

namespace engine::uitk {

namespace {
Color Faded(Color color, float opacity) {
  color.a *= opacity;
  return color;
}
}  // namespace

PaintContext PaintContext::ClippedTo(const Box& box) const {
  PaintContext clipped = *this;
  Rect r = ToScreen(box);
  if (clip) {
    float x0 = std::max(r.x, clip->x), y0 = std::max(r.y, clip->y);
    float x1 = std::min(r.x + r.width, clip->x + clip->width);
    float y1 = std::min(r.y + r.height, clip->y + clip->height);
    r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
  }
  clipped.clip = r;
  return clipped;
}

bool PaintContext::ClippedAway(const Rect& screen) const {
  // An empty clip would read as no clip at all further down, so nothing outside it is sent.
  if (!clip) return false;
  return clip->width <= 0 || clip->height <= 0 || screen.x >= clip->x + clip->width ||
         screen.x + screen.width <= clip->x || screen.y >= clip->y + clip->height ||
         screen.y + screen.height <= clip->y;
}

void PaintContext::Fill(const Box& box, Color color) const {
  Picture(box, nullptr, color);
}

void PaintContext::Picture(const Box& box, std::shared_ptr<const Texture> texture,
                           Color tint) const {
  if (box.width <= 0 || box.height <= 0) return;
  Rect r = ToScreen(box);
  if (ClippedAway(r)) return;
  DrawQuad quad;
  quad.corners = {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height},
                  Vec2{r.x + r.width, r.y}};
  quad.texture = std::move(texture);
  quad.tint = Faded(tint, opacity);
  quad.clip = clip;
  if (quad.tint.a > 0) quads.push_back(std::move(quad));
}

void PaintContext::PixelPicture(const Box& box, std::shared_ptr<const Texture> texture,
                                Color tint) const {
  if (!texture || box.width <= 0 || box.height <= 0) return;
  Rect r = ToScreen(box);
  float left = std::round(r.x);
  float top = std::round(r.y + r.height);
  float width = static_cast<float>(texture->width());
  float height = static_cast<float>(texture->height());
  DrawQuad quad;
  quad.corners = {Vec2{left, top - height}, Vec2{left, top}, Vec2{left + width, top},
                  Vec2{left + width, top - height}};
  quad.texture = std::move(texture);
  quad.tint = Faded(tint, opacity);
  quad.clip = clip;
  if (quad.tint.a > 0) quads.push_back(std::move(quad));
}

void PaintContext::Segment(Vec2 from, Vec2 to, float width, Color color) const {
  Vec2 a = ToScreen(from), b = ToScreen(to);
  Vec2 d = b - a;
  float length = d.Length();
  if (length <= 0) return;
  Vec2 n = Vec2{-d.y, d.x} * (width * scale * 0.5f / length);
  // Extended by half the width, so the joints of a polyline have no gaps.
  Vec2 e = d * (width * scale * 0.5f / length);
  DrawQuad quad;
  quad.corners = {a - e - n, a - e + n, b + e + n, b + e - n};
  Rect bounds{quad.corners[0].x, quad.corners[0].y, 0, 0};
  for (const Vec2& corner : quad.corners) {
    const float right = std::max(bounds.x + bounds.width, corner.x);
    const float top = std::max(bounds.y + bounds.height, corner.y);
    bounds.x = std::min(bounds.x, corner.x);
    bounds.y = std::min(bounds.y, corner.y);
    bounds.width = right - bounds.x;
    bounds.height = top - bounds.y;
  }
  if (ClippedAway(bounds)) return;
  quad.tint = Faded(color, opacity);
  quad.clip = clip;
  if (quad.tint.a > 0) quads.push_back(std::move(quad));
}

}  // namespace engine::uitk
