#include "engine/render/ui_tree.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/rect_mask_2d.h"

namespace engine {
namespace {

std::optional<Rect> Intersect(const std::optional<Rect>& clip, const Rect& mask) {
  if (!clip) return mask;
  float left = std::max(clip->x, mask.x);
  float bottom = std::max(clip->y, mask.y);
  float right = std::min(clip->x + clip->width, mask.x + mask.width);
  float top = std::min(clip->y + clip->height, mask.y + mask.height);
  return Rect{left, bottom, std::max(0.0f, right - left), std::max(0.0f, top - bottom)};
}

void VisitObject(GameObject& object, const Canvas& canvas, std::optional<Rect> clip,
                 const UiTree::Visitor& visitor) {
  if (!object.activeSelf()) return;
  for (const auto& component : object.components()) {
    if (auto* mask = dynamic_cast<RectMask2D*>(component.get()); mask && mask->enabled())
      clip = Intersect(clip, mask->ScreenRect(canvas));
  }
  for (const auto& component : object.components()) {
    if (auto* graphic = dynamic_cast<Graphic*>(component.get()); graphic && graphic->enabled())
      visitor(*graphic, clip);
  }
  for (const auto& child : object.children()) VisitObject(*child, canvas, clip, visitor);
}

}  // namespace

void UiTree::Visit(const Canvas& canvas, const Visitor& visitor) {
  if (!canvas.gameObject().activeInHierarchy()) return;
  VisitObject(canvas.gameObject(), canvas, std::nullopt, visitor);
}

}  // namespace engine
