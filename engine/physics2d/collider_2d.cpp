#include "engine/physics2d/collider_2d.h"

#include <cmath>

#include "engine/core/runtime.h"
#include "engine/physics2d/collider_registry.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/shape_overlap.h"

namespace engine {
namespace {

std::uint64_t NextColliderId() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

Collider2D::Collider2D() : id_(NextColliderId()) {}

Collider2D::~Collider2D() {
  ColliderRegistry::Remove(*this);
}

bool Collider2D::OverlapPoint(Vec2 worldPoint) const {
  return ShapeOverlap::Contains(WorldShape(), worldPoint);
}

void Collider2D::OnEnable() {
  ColliderRegistry::Add(*this);
}

void Collider2D::OnDisable() {
  ColliderRegistry::Remove(*this);
  // Contacts end at once, while both colliders still exist to be named in the callbacks.
  if (!Runtime::Exists()) return;
  if (auto* physics = Runtime::Current().FindSystem<Physics2DSystem>())
    physics->EndContactsOf(*this);
}

Vec2 Collider2D::WorldScale() const {
  Vec3 scale = transform().lossyScale();
  return {std::abs(scale.x), std::abs(scale.y)};
}

}  // namespace engine
