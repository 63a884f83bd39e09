#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"

namespace engine {

class Scene;

// The lifecycle rules shared by objects, components and the runtime: who wakes, enables,
// disables and is destroyed, and in which order.
//
// Callbacks may change the tree they are called from: every walk goes over a copy of the lists
// it visits and skips what left them meanwhile. What is added to an object while it is being
// switched off stays asleep until the object is switched on again; what is added to an object
// (or a scene) while it is being torn down never wakes and goes with it.
class Lifecycle {
 public:
  // Awake (once) and OnEnable for a component whose object may wake now.
  static void Wake(Component& component);
  // Active in the hierarchy, and neither it nor a parent is being switched off or torn down.
  static bool CanWake(const GameObject& object);
  // The subtree of `object` just became active or is about to become inactive in the hierarchy.
  static void BecameActive(GameObject& object);
  static void BecameInactive(GameObject& object);
  // OnDisable and OnDestroy for a whole subtree, then it is freed by its owner.
  static void DestroyNow(GameObject& object);
  static void DestroyNow(Component& component);
  // DestroyNow for every root of the scene, then it is freed by its owner.
  static void DestroyScene(Scene& scene);
  static void SafeCall(Component& component, void (Component::*callback)(), const char* what);

 private:
  // OnDisable, when OnEnable ran last.
  static void Disable(Component& component);
};

}  // namespace engine
