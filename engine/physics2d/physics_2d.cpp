#include "engine/physics2d/physics_2d.h"

#include <algorithm>

#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/collider_registry.h"

namespace engine {

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vec2 worldPoint) {
  const auto& enabled = ColliderRegistry::enabled();
  std::vector<Collider2D*> hits;
  for (auto it = enabled.rbegin(); it != enabled.rend(); ++it)
    if ((*it)->OverlapPoint(worldPoint)) hits.push_back(*it);
  std::stable_sort(hits.begin(), hits.end(), [](const Collider2D* a, const Collider2D* b) {
    return a->transform().position().z < b->transform().position().z;
  });
  return hits;
}

Collider2D* Physics2D::OverlapPoint(Vec2 worldPoint) {
  auto hits = OverlapPointAll(worldPoint);
  return hits.empty() ? nullptr : hits.front();
}

}  // namespace engine
