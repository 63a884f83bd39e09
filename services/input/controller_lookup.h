#pragma once

#include "engine/core/component.h"

// The first component on the topmost object above `relay` that implements Interface; relays find
// their scene controller this way once, when they start.
template <class Interface>
engine::Component* FindSceneController(const engine::Component& relay) {
  engine::GameObject* top = relay.gameObject().root();
  for (const auto& component : top->components())
    if (dynamic_cast<Interface*>(component.get())) return component.get();
  return nullptr;
}
