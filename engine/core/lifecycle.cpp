#include "engine/core/lifecycle.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

// Handles to what a list holds now, so that callbacks may add to it or move things out of it.
template <class T>
std::vector<Ref<T>> Snapshot(const std::vector<std::unique_ptr<T>>& list) {
  std::vector<Ref<T>> handles;
  handles.reserve(list.size());
  for (const auto& item : list) handles.emplace_back(item.get());
  return handles;
}

// A child moved out of `parent` by an earlier callback of the walk no longer belongs to it.
bool StillChildOf(const Ref<GameObject>& child, const GameObject& parent) {
  return child && child->parent() == &parent;
}

}  // namespace

void Lifecycle::SafeCall(Component& component, void (Component::*callback)(), const char* what) {
  // One failing component must not stop the frame for everyone else.
  try {
    (component.*callback)();
  } catch (const std::exception& e) {
    Log::Error(std::string(what) + " of \"" + component.name() + "\" failed: " + e.what());
  }
}

void Lifecycle::Disable(Component& component) {
  if (!component.enableCalled_) return;
  component.enableCalled_ = false;
  SafeCall(component, &Component::OnDisable, "OnDisable");
}

bool Lifecycle::CanWake(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent_)
    if (!o->activeSelf_ || o->deactivating_ || o->dying_) return false;
  return !object.scene_ || !object.scene_->unloading_;
}

void Lifecycle::Wake(Component& component) {
  if (component.destroyPending_ || component.destroyed_ || !CanWake(*component.owner_)) return;
  if (!component.awoken_) {
    component.awoken_ = true;
    SafeCall(component, &Component::Awake, "Awake");
  }
  // Awake may have switched the object off.
  if (component.enabled_ && !component.enableCalled_ && CanWake(*component.owner_)) {
    component.enableCalled_ = true;
    SafeCall(component, &Component::OnEnable, "OnEnable");
  }
}

void Lifecycle::BecameActive(GameObject& object) {
  if (!object.activeSelf_) return;
  for (auto& c : Snapshot(object.components_))
    if (c) Wake(*c);
  for (auto& child : Snapshot(object.children_))
    if (StillChildOf(child, object) && CanWake(object)) BecameActive(*child);
}

void Lifecycle::BecameInactive(GameObject& object) {
  if (!object.activeSelf_) return;
  // Restored rather than cleared: a callback may switch the same object off again meanwhile.
  bool wasDeactivating = object.deactivating_;
  object.deactivating_ = true;
  for (auto& c : Snapshot(object.components_)) {
    if (!c) continue;
    Disable(*c);
    // Routines stop with their object, as a switched-off object runs no steps.
    if (Runtime::Exists()) Runtime::Current().DestroyRoutinesOf(c.get());
  }
  for (auto& child : Snapshot(object.children_))
    if (StillChildOf(child, object)) BecameInactive(*child);
  object.deactivating_ = wasDeactivating;
}

void Lifecycle::DestroyNow(Component& component) {
  if (component.destroyed_) return;
  component.destroyed_ = true;
  Disable(component);
  if (component.awoken_) SafeCall(component, &Component::OnDestroy, "OnDestroy");
  if (Runtime::Exists()) Runtime::Current().DestroyRoutinesOf(&component);
}

void Lifecycle::DestroyNow(GameObject& object) {
  object.dying_ = true;
  for (auto& c : Snapshot(object.components_))
    if (c) DestroyNow(*c);
  for (auto& child : Snapshot(object.children_))
    if (StillChildOf(child, object)) DestroyNow(*child);
}

void Lifecycle::DestroyScene(Scene& scene) {
  scene.unloading_ = true;
  for (auto& root : Snapshot(scene.roots_))
    if (root && root->scene_ == &scene && !root->parent_) DestroyNow(*root);
}

}  // namespace engine
