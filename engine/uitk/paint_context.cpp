#include "engine/uitk/paint_context.h"

#include <cmath>

namespace engine::uitk {

namespace {
Color Faded(Color color, float opacity) {
  color.a *= opacity;
  return color;
}
}  // namespace

void PaintContext::Fill(const Box& box, Color color) const {
  Picture(box, nullptr, color);
}

void PaintContext::Picture(const Box& box, std::shared_ptr<const Texture> texture, Color tint) const {
  if (box.width <= 0 || box.height <= 0) return;
  Rect r = ToScreen(box);
  DrawQuad quad;
  quad.corners = {Vec2{r.x, r.y}, Vec2{r.x, r.y + r.height}, Vec2{r.x + r.width, r.y + r.height},
                  Vec2{r.x + r.width, r.y}};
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
  quad.tint = Faded(color, opacity);
  quad.clip = clip;
  if (quad.tint.a > 0) quads.push_back(std::move(quad));
}

}  // namespace engine::uitk
