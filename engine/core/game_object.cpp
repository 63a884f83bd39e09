#include "engine/core/game_object.h"

#include <algorithm>
#include <stdexcept>

#include "engine/core/component.h"
#include "engine/core/lifecycle.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"

namespace engine {
namespace {

std::string_view FirstSegment(std::string_view path, std::string_view& rest) {
  auto slash = path.find('/');
  if (slash == std::string_view::npos) {
    rest = {};
    return path;
  }
  rest = path.substr(slash + 1);
  return path.substr(0, slash);
}

GameObject* FindActiveByName(GameObject& object, std::string_view name) {
  if (!object.activeSelf()) return nullptr;
  if (object.name() == name) return &object;
  for (const auto& child : object.children())
    if (auto* found = FindActiveByName(*child, name)) return found;
  return nullptr;
}

GameObject* FindTagged(GameObject& object, std::string_view tag) {
  if (!object.activeSelf()) return nullptr;
  if (object.CompareTag(tag)) return &object;
  for (const auto& child : object.children())
    if (auto* found = FindTagged(*child, tag)) return found;
  return nullptr;
}

template <class Visit>
GameObject* OverLoadedRoots(Visit visit) {
  Runtime& runtime = Runtime::Current();
  for (Scene* scene : {&runtime.keptScene(), &runtime.activeScene()}) {
    for (const auto& root : scene->roots())
      if (auto* found = visit(*root)) return found;
  }
  return nullptr;
}

}  // namespace

GameObject::GameObject(std::string name, Scene* scene) : name_(std::move(name)), scene_(scene) {}

GameObject::~GameObject() {
  // Children and components go in reverse order of creation.
  while (!children_.empty()) children_.pop_back();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  if (parent) {
    auto child = std::unique_ptr<GameObject>(new GameObject(std::move(name), parent->scene_));
    child->parent_ = parent;
    if (parent->transform_.isRect()) child->transform_.MakeRect();
    child->layer_ = parent->layer_;
    GameObject* raw = child.get();
    parent->children_.push_back(std::move(child));
    return raw;
  }
  Scene& scene = Runtime::Current().SceneForNewRoots();
  auto root = std::unique_ptr<GameObject>(new GameObject(std::move(name), &scene));
  GameObject* raw = root.get();
  scene.roots_.push_back(std::move(root));
  return raw;
}

GameObject* GameObject::Find(std::string_view path) {
  std::string_view rest;
  std::string_view first = FirstSegment(path, rest);
  if (rest.empty()) {
    return OverLoadedRoots([&](GameObject& root) { return FindActiveByName(root, first); });
  }
  return OverLoadedRoots([&](GameObject& root) -> GameObject* {
    if (!root.activeSelf() || root.name() != first) return nullptr;
    GameObject* found = root.FindChild(rest);
    return (found && found->activeInHierarchy()) ? found : nullptr;
  });
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return OverLoadedRoots([&](GameObject& root) { return FindTagged(root, tag); });
}

void GameObject::Destroy(GameObject* object) {
  if (!object || object->destroyPending_) return;
  object->destroyPending_ = true;
  Runtime::Current().pendingDestroyObjects_.emplace_back(object);
}

void GameObject::Destroy(Component* component) {
  if (!component || component->destroyPending_) return;
  component->destroyPending_ = true;
  Runtime::Current().pendingDestroyComponents_.emplace_back(component);
}

void GameObject::DontDestroyOnLoad(GameObject* object) {
  if (!object) return;
  GameObject* top = object->root();
  Runtime& runtime = Runtime::Current();
  Scene* from = top->scene_;
  Scene* kept = runtime.keptScene_.get();
  if (from == kept) return;
  auto& roots = from->roots_;
  auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == top; });
  if (it == roots.end()) return;
  kept->roots_.push_back(std::move(*it));
  roots.erase(it);
  top->SetSceneRecursive(kept);
}

void GameObject::SetSceneRecursive(Scene* scene) {
  scene_ = scene;
  for (auto& child : children_) child->SetSceneRecursive(scene);
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->parent_)
    if (!o->activeSelf_) return false;
  return true;
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  bool wasActive = activeInHierarchy();
  if (!active && wasActive && Runtime::Current().batchDepth_ == 0) Lifecycle::BecameInactive(*this);
  activeSelf_ = active;
  if (active && activeInHierarchy() && Runtime::Current().batchDepth_ == 0)
    Lifecycle::BecameActive(*this);
}

GameObject* GameObject::root() {
  GameObject* o = this;
  while (o->parent_) o = o->parent_;
  return o;
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount())
    throw std::out_of_range("child index " + std::to_string(index) + " of \"" + name_ + "\"");
  return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view path) const {
  std::string_view rest;
  std::string_view first = FirstSegment(path, rest);
  for (const auto& child : children_) {
    if (child->name_ != first) continue;
    if (rest.empty()) return child.get();
    if (auto* found = child->FindChild(rest)) return found;
  }
  return nullptr;
}

std::unique_ptr<GameObject> GameObject::DetachChild(GameObject* child) {
  auto it =
      std::find_if(children_.begin(), children_.end(), [&](auto& c) { return c.get() == child; });
  if (it == children_.end()) return nullptr;
  auto owned = std::move(*it);
  children_.erase(it);
  owned->parent_ = nullptr;
  return owned;
}

void GameObject::RemoveComponent(Component* component) {
  std::erase_if(components_, [&](auto& owned) { return owned.get() == component; });
}

void GameObject::SetParent(GameObject* newParent) {
  if (newParent == parent_) return;
  for (GameObject* p = newParent; p; p = p->parent_)
    if (p == this) throw std::logic_error("an object cannot become its own descendant");
  std::unique_ptr<GameObject> self;
  if (parent_) {
    self = parent_->DetachChild(this);
  } else {
    auto& roots = scene_->roots_;
    auto it = std::find_if(roots.begin(), roots.end(), [&](auto& r) { return r.get() == this; });
    self = std::move(*it);
    roots.erase(it);
  }
  if (newParent) {
    parent_ = newParent;
    SetSceneRecursive(newParent->scene_);
    newParent->children_.push_back(std::move(self));
  } else {
    Scene& scene = *scene_;
    scene.roots_.push_back(std::move(self));
  }
}

int GameObject::GetSiblingIndex() const {
  const auto& list = parent_ ? parent_->children_ : scene_->roots_;
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return 0;
}

void GameObject::SetSiblingIndex(int index) {
  auto& list = parent_ ? parent_->children_ : scene_->roots_;
  int current = GetSiblingIndex();
  int target = std::clamp(index, 0, static_cast<int>(list.size()) - 1);
  auto owned = std::move(list[static_cast<size_t>(current)]);
  list.erase(list.begin() + current);
  list.insert(list.begin() + target, std::move(owned));
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  component->owner_ = this;
  Component* raw = component.get();
  components_.push_back(std::move(component));
  Runtime& runtime = Runtime::Current();
  if (runtime.batchDepth_ > 0) {
    runtime.pendingAwake_.emplace_back(raw);
  } else {
    Lifecycle::Wake(*raw);
  }
}

}  // namespace engine
