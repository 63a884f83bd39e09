#include "engine/uitk/panel_painter.h"

#include <algorithm>
#include <cmath>

#include "engine/uitk/box_skin.h"
#include "engine/uitk/element.h"
#include "engine/uitk/paint_context.h"
#include "engine/uitk/painter_2d.h"

namespace engine::uitk {

namespace {

bool Bordered(const ComputedStyle& s) {
  return std::any_of(s.borderWidth.begin(), s.borderWidth.end(), [](float b) { return b > 0; });
}

bool NeedsSkin(const ComputedStyle& s) {
  bool rounded = std::any_of(s.borderRadius.begin(), s.borderRadius.end(), [](float r) { return r > 0; });
  return rounded || (Bordered(s) && s.backgroundColor.a > 0 && s.backgroundColor.a < 1);
}

void FillBorders(const ComputedStyle& s, const Box& world, const PaintContext& context) {
  const auto& b = s.borderWidth;
  context.Fill({world.x, world.y, world.width, b[kTop]}, s.borderColor);
  context.Fill({world.x, world.y + world.height - b[kBottom], world.width, b[kBottom]}, s.borderColor);
  context.Fill({world.x, world.y + b[kTop], b[kLeft], world.height - b[kTop] - b[kBottom]}, s.borderColor);
  context.Fill({world.x + world.width - b[kRight], world.y + b[kTop], b[kRight],
                world.height - b[kTop] - b[kBottom]}, s.borderColor);
}

void PaintStrokes(const Element& element, const PaintContext& context) {
  if (!element.generateVisualContent()) return;
  Painter2D painter;
  element.generateVisualContent()(painter);
  for (const StrokedPath& path : painter.strokes())
    for (std::size_t i = 0; i + 1 < path.points.size(); ++i)
      context.Segment(path.points[i], path.points[i + 1], path.lineWidth, path.color);
}

}  // namespace

void PanelPainter::Paint(Element& tree, const PaintContext& context) {
  const ComputedStyle& s = tree.computed();
  if (!tree.displayed() || s.opacity <= 0) return;
  PaintContext own = context;
  own.opacity *= s.opacity;
  Box world = tree.worldBox();
  PaintBox(tree, world, own);
  tree.PaintContent(own);
  PaintStrokes(tree, own);
  if (tree.clips()) own.clip = own.ClippedTo(world).clip;
  for (const auto& child : tree.children()) Paint(*child, own);
}

void PanelPainter::Forget(const Element& element) {
  skins_.erase(&element);
}

void PanelPainter::Clear() {
  skins_.clear();
}

void PanelPainter::PaintBox(const Element& element, const Box& world, const PaintContext& context) {
  const ComputedStyle& s = element.computed();
  if (NeedsSkin(s)) {
    PaintSkin(element, world, context);
    return;
  }
  context.Fill(world, s.backgroundColor);
  if (Bordered(s)) FillBorders(s, world, context);
}

void PanelPainter::PaintSkin(const Element& element, const Box& world, const PaintContext& context) {
  const ComputedStyle& s = element.computed();
  BoxSkin skin;
  skin.width = static_cast<int>(std::lround(world.width * context.scale));
  skin.height = static_cast<int>(std::lround(world.height * context.scale));
  for (int i = 0; i < 4; ++i) {
    skin.radius[i] = s.borderRadius[i] * context.scale;
    skin.border[i] = s.borderWidth[i] * context.scale;
  }
  skin.background = s.backgroundColor;
  skin.borderColor = s.borderColor;
  Skin& cached = skins_[&element];
  if (cached.key != skin.Key() || !cached.texture) {
    cached.key = skin.Key();
    cached.texture = skin.Render();
  }
  if (cached.texture) context.PixelPicture(world, cached.texture, Color::White());
}

}  // namespace engine::uitk
