#pragma once

#include <vector>

namespace engine {

class Collider2D;

// The colliders that are enabled on active objects, in the order they came on.
class ColliderRegistry {
 public:
  static void Add(Collider2D& collider);
  static void Remove(Collider2D& collider);
  static const std::vector<Collider2D*>& enabled();
};

}  // namespace engine
