#include "engine/physics2d/physics_2d_system.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/collider_registry.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/shape_overlap.h"
#include "engine/physics2d/trigger_handler_2d.h"

namespace engine {
namespace {

bool StillEnabled(const Collider2D* collider) {
  const auto& enabled = ColliderRegistry::enabled();
  return collider && std::find(enabled.begin(), enabled.end(), collider) != enabled.end();
}

// Calls every trigger handler on the object of `own`; a failing handler does not stop the others.
void Tell(const Ref<Collider2D>& own, const Ref<Collider2D>& other, bool entered) {
  if (!own || !other) return;
  std::vector<Ref<Component>> listeners;
  for (const auto& component : own->gameObject().components())
    if (dynamic_cast<ITriggerHandler2D*>(component.get())) listeners.emplace_back(component.get());
  for (const auto& listener : listeners) {
    auto* handler = dynamic_cast<ITriggerHandler2D*>(listener.get());
    if (!handler || !other) continue;
    const char* what = entered ? "OnTriggerEnter2D" : "OnTriggerExit2D";
    try {
      entered ? handler->OnTriggerEnter2D(*other) : handler->OnTriggerExit2D(*other);
    } catch (const std::exception& e) {
      Log::Error(std::string(what) + " of \"" + listener->name() + "\" failed: " + e.what());
    }
  }
}

}  // namespace

std::map<Physics2DSystem::Key, Physics2DSystem::Contact> Physics2DSystem::Touching() const {
  const auto& colliders = ColliderRegistry::enabled();
  std::vector<Shape2D> shapes;
  shapes.reserve(colliders.size());
  for (const Collider2D* collider : colliders) shapes.push_back(collider->WorldShape());
  std::map<Key, Contact> touching;
  for (std::size_t i = 0; i < colliders.size(); ++i) {
    for (std::size_t j = i + 1; j < colliders.size(); ++j) {
      Collider2D* a = colliders[i];
      Collider2D* b = colliders[j];
      if (!a->isTrigger && !b->isTrigger) continue;
      // Colliders of one object never touch each other.
      if (&a->gameObject() == &b->gameObject()) continue;
      if (!ShapeOverlap::Overlap(shapes[i], shapes[j])) continue;
      if (a->id() > b->id()) std::swap(a, b);
      touching.emplace(Key{a->id(), b->id()}, Contact{a, b});
    }
  }
  return touching;
}

void Physics2DSystem::FixedStep(float /*fixedDeltaTime*/) {
  std::map<Key, Contact> touching = Touching();
  std::vector<Contact> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (touching.count(it->first)) {
      ++it;
      continue;
    }
    ended.push_back(std::move(it->second));
    it = contacts_.erase(it);
  }
  for (auto& contact : ended) End(std::move(contact));
  for (auto& [key, contact] : touching)
    if (!contacts_.count(key)) Begin(key, std::move(contact));
}

void Physics2DSystem::Begin(const Key& key, Contact contact) {
  // An earlier callback of this step may have switched either collider off.
  if (!StillEnabled(contact.a.get()) || !StillEnabled(contact.b.get())) return;
  Ref<Collider2D> a = contact.a;
  Ref<Collider2D> b = contact.b;
  auto [it, added] = contacts_.emplace(key, std::move(contact));
  if (!added) return;
  it->second.aEntered = true;
  Tell(a, b, true);
  auto still = contacts_.find(key);
  if (still == contacts_.end()) return;
  still->second.bEntered = true;
  Tell(b, a, true);
}

void Physics2DSystem::End(Contact contact) {
  if (contact.aEntered) Tell(contact.a, contact.b, false);
  if (contact.bEntered) Tell(contact.b, contact.a, false);
}

void Physics2DSystem::EndContactsOf(Collider2D& collider) {
  std::vector<Contact> ended;
  for (auto it = contacts_.begin(); it != contacts_.end();) {
    if (it->first.first != collider.id() && it->first.second != collider.id()) {
      ++it;
      continue;
    }
    ended.push_back(std::move(it->second));
    it = contacts_.erase(it);
  }
  for (auto& contact : ended) End(std::move(contact));
}

void Physics2DSystem::BeginContactsOf(Collider2D& collider) {
  for (auto& [key, contact] : Touching()) {
    bool involved = key.first == collider.id() || key.second == collider.id();
    if (involved && !contacts_.count(key)) Begin(key, std::move(contact));
  }
}

std::vector<GameObject*> Physics2DSystem::OverlapPoint(Vec2 worldPoint) {
  std::vector<GameObject*> objects;
  for (Collider2D* hit : Physics2D::OverlapPointAll(worldPoint)) {
    GameObject* object = &hit->gameObject();
    if (std::find(objects.begin(), objects.end(), object) == objects.end())
      objects.push_back(object);
  }
  return objects;
}

}  // namespace engine
