#pragma once

namespace engine {
class Collider2D;
}

// Trigger contacts of a relay's collider with the "HitZone" and "ActiveZone" colliders.
class IControlCollidUtils {
 public:
  virtual ~IControlCollidUtils() = default;
  virtual void updateHitCollider(engine::Collider2D& collision, bool isEnter) = 0;
  virtual void updateActiveCollider(engine::Collider2D& collision, bool isEnter) = 0;
};
