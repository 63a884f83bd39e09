#include "engine/core/lifecycle.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/runtime.h"

namespace engine {

void Lifecycle::SafeCall(Component& component, void (Component::*callback)(), const char* what) {
  // One failing component must not stop the frame for everyone else.
  try {
    (component.*callback)();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of \"" + component.name() + "\" failed: " + e.what());
  }
}

void Lifecycle::Wake(Component& component) {
  if (component.destroyPending_) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    SafeCall(component, &Component::Awake, "Awake");
  }
  if (component.enabled_ && !component.enableCalled_ && component.owner_->activeInHierarchy()) {
    component.enableCalled_ = true;
    SafeCall(component, &Component::OnEnable, "OnEnable");
  }
}

void Lifecycle::BecameActive(GameObject& object) {
  if (!object.activeSelf_) return;
  std::vector<Ref<Component>> components;
  for (auto& c : object.components_) components.emplace_back(c.get());
  for (auto& c : components)
    if (c && object.activeInHierarchy()) Wake(*c);
  std::vector<Ref<GameObject>> children;
  for (auto& child : object.children_) children.emplace_back(child.get());
  for (auto& child : children)
    if (child && object.activeInHierarchy()) BecameActive(*child);
}

void Lifecycle::BecameInactive(GameObject& object) {
  if (!object.activeSelf_) return;
  for (auto& c : object.components_) {
    if (c->enableCalled_) {
      c->enableCalled_ = false;
      SafeCall(*c, &Component::OnDisable, "OnDisable");
    }
    // Routines stop with their object, as a switched-off object runs no steps.
    if (Runtime::Exists()) Runtime::Current().DestroyRoutinesOf(c.get());
  }
  for (auto& child : object.children_) BecameInactive(*child);
}

void Lifecycle::DestroyNow(Component& component) {
  if (component.enableCalled_) {
    component.enableCalled_ = false;
    SafeCall(component, &Component::OnDisable, "OnDisable");
  }
  if (component.awoken_) SafeCall(component, &Component::OnDestroy, "OnDestroy");
  if (Runtime::Exists()) Runtime::Current().DestroyRoutinesOf(&component);
}

void Lifecycle::DestroyNow(GameObject& object) {
  for (auto& c : object.components_) DestroyNow(*c);
  for (auto& child : object.children_) DestroyNow(*child);
}

}  // namespace engine
