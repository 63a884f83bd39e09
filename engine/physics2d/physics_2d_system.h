#pragma once

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/runtime_system.h"
#include "engine/input/collider_2d_raycaster.h"

namespace engine {

class Collider2D;

// Finds the trigger contacts at every fixed step and tells both objects of a contact when it
// begins and when it ends. A contact also ends, at once, when either collider is disabled or its
// object is switched off or destroyed. Positions are sampled at each step only: an object that
// jumps clean across another between two steps makes no contact.
class Physics2DSystem final : public RuntimeSystem, public Collider2DRaycaster {
 public:
  void FixedStep(float fixedDeltaTime) override;
  std::vector<GameObject*> OverlapPoint(Vec2 worldPoint) override;

  // Ends every contact of a collider that is going away; called from its OnDisable.
  void EndContactsOf(Collider2D& collider);
  // Begins now, not at the next step, the contacts of a collider that was just moved or switched
  // on: for a collider that follows a finger, whose first drag can come before the next step.
  void BeginContactsOf(Collider2D& collider);
  int contactCount() const { return static_cast<int>(contacts_.size()); }

 private:
  using Key = std::pair<std::uint64_t, std::uint64_t>;
  struct Contact {
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    // A side hears the end only after it has heard the beginning.
    bool aEntered = false;
    bool bEntered = false;
  };

  std::map<Key, Contact> Touching() const;
  void Begin(const Key& key, Contact contact);
  void End(Contact contact);

  std::map<Key, Contact> contacts_;
};

}  // namespace engine
