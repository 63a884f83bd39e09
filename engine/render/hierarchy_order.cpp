#include "engine/render/hierarchy_order.h"

#include <algorithm>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

int RootIndex(const GameObject& root) {
  const Scene* scene = root.scene();
  if (!scene) return 0;
  const auto& roots = scene->roots();
  auto it = std::find_if(roots.begin(), roots.end(),
                         [&](const auto& owned) { return owned.get() == &root; });
  return static_cast<int>(it - roots.begin());
}

std::vector<int> PathOf(const GameObject& object) {
  std::vector<int> path;
  const GameObject* at = &object;
  for (; at->parent(); at = at->parent()) path.push_back(at->GetSiblingIndex());
  path.push_back(RootIndex(*at));
  bool kept = Runtime::Exists() && at->scene() == &Runtime::Current().keptScene();
  path.push_back(kept ? 0 : 1);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

bool HierarchyOrder::Before(const GameObject& a, const GameObject& b) {
  return PathOf(a) < PathOf(b);
}

}  // namespace engine
