#include "engine/render/graphic_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/render/canvas.h"
#include "engine/render/graphic.h"
#include "engine/render/ui_tree.h"

namespace engine {

GameObject* GraphicRaycaster::Raycast(const Canvas& canvas, Vec2 screenPoint) const {
  GameObject* topmost = nullptr;
  UiTree::Visit(canvas, [&](Graphic& graphic, const std::optional<Rect>& clip) {
    if (!graphic.raycastTarget() || graphic.gameObject().layer() == kIgnoreRaycastLayer) return;
    if (clip && !clip->Contains(screenPoint)) return;
    if (graphic.Contains(screenPoint, canvas)) topmost = &graphic.gameObject();
  });
  return topmost;
}

}  // namespace engine
