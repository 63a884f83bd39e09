#include "engine/input/pointer_raycast.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/input/collider_2d_raycaster.h"
#include "engine/render/camera.h"
#include "engine/render/hierarchy_order.h"
#include "engine/render/screen_layers.h"
#include "engine/render/sprite_renderer.h"

namespace engine {
namespace {

WorldSortKey KeyOf(const GameObject& object) {
  if (const auto* renderer = object.GetComponent<SpriteRenderer>()) return renderer->SortKey(0);
  return {0, 0, object.transform().position().z, 0};
}

// True when `a` lies above `b` on the screen.
bool Above(const GameObject& a, const GameObject& b) {
  WorldSortKey keyA = KeyOf(a);
  WorldSortKey keyB = KeyOf(b);
  if (WorldSortKey::Below(keyB, keyA)) return true;
  if (WorldSortKey::Below(keyA, keyB)) return false;
  return HierarchyOrder::Before(b, a);
}

GameObject* TopmostCollider(Vec2 screenPoint) {
  const Camera* camera = Camera::main();
  if (!camera || !Runtime::Exists()) return nullptr;
  auto* raycaster = Runtime::Current().FindSystem<Collider2DRaycaster>();
  if (!raycaster) return nullptr;
  Vec2 world = camera->ScreenToWorldPoint({screenPoint.x, screenPoint.y, 0}).xy();
  GameObject* topmost = nullptr;
  for (GameObject* hit : raycaster->OverlapPoint(world)) {
    if (!hit || hit->layer() == kIgnoreRaycastLayer || !hit->activeInHierarchy()) continue;
    if (!topmost || Above(*hit, *topmost)) topmost = hit;
  }
  return topmost;
}

}  // namespace

GameObject* PointerRaycast::Topmost(Vec2 screenPoint) {
  std::vector<ScreenLayer*> layers = ScreenLayers::BottomToTop();
  for (auto it = layers.rbegin(); it != layers.rend(); ++it)
    if (GameObject* hit = (*it)->Raycast(screenPoint)) return hit;
  return TopmostCollider(screenPoint);
}

}  // namespace engine
