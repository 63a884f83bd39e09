#pragma once

namespace engine {

class GameObject;

// The order in which the scene tree is walked for drawing: kept objects first, then the active
// scene, each root before its children and siblings in order.
class HierarchyOrder {
 public:
  static bool Before(const GameObject& a, const GameObject& b);
};

}  // namespace engine
