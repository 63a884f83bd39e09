#include "engine/physics2d/collider_registry.h"

#include <algorithm>

#include "engine/core/process_local.h"

namespace engine {
namespace {

// Colliders leave in OnDisable, before they can be freed, so the pointers are always live.
std::vector<Collider2D*>& Enabled() {
  static ProcessLocal<std::vector<Collider2D*>> colliders;
  return *colliders;
}

}  // namespace

void ColliderRegistry::Add(Collider2D& collider) {
  auto& list = Enabled();
  if (std::find(list.begin(), list.end(), &collider) == list.end()) list.push_back(&collider);
}

void ColliderRegistry::Remove(Collider2D& collider) {
  std::erase(Enabled(), &collider);
}

const std::vector<Collider2D*>& ColliderRegistry::enabled() {
  return Enabled();
}

}  // namespace engine
