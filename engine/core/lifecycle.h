#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

// The lifecycle rules shared by objects, components and the runtime: who wakes, enables,
// disables and is destroyed, and in which order.
class Lifecycle {
 public:
  // Awake (once) and OnEnable for a component whose object is active in the hierarchy.
  static void Wake(Component& component);
  // The subtree of `object` just became active or inactive in the hierarchy.
  static void BecameActive(GameObject& object);
  static void BecameInactive(GameObject& object);
  // OnDisable and OnDestroy for a whole subtree, then it is freed by its owner.
  static void DestroyNow(GameObject& object);
  static void DestroyNow(Component& component);
  static void SafeCall(Component& component, void (Component::*callback)(), const char* what);
};

}  // namespace engine
