#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <typeindex>

#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace engine {

// The name of a delayed call: the member pointer itself, compared by type and bytes.
class InvokeKey {
 public:
  template <class T>
  explicit InvokeKey(void (T::*method)()) : type_(typeid(method)) {
    static_assert(sizeof(method) <= sizeof(bytes_));
    std::memcpy(bytes_.data(), &method, sizeof(method));
  }
  bool operator==(const InvokeKey&) const = default;

 private:
  std::type_index type_;
  std::array<unsigned char, 2 * sizeof(void*)> bytes_{};
};

class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

 private:
  std::uint64_t id_ = 0;
};

class Component : public Object {
 public:
  Component() = default;
  ~Component() override;

  GameObject& gameObject() const { return *owner_; }
  Transform& transform() const { return owner_->transform(); }
  const std::string& name() const { return owner_->name(); }

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return enabled_ && owner_ && owner_->activeInHierarchy(); }

  template <class T>
  T* GetComponent() const {
    return owner_->GetComponent<T>();
  }

  // Delayed calls by method: several of one name may be pending; 0 seconds means next frame.
  template <class T>
  void Invoke(void (T::*method)(), float seconds) {
    T* self = static_cast<T*>(this);
    Schedule(InvokeKey(method), seconds, [self, method] { (self->*method)(); });
  }
  template <class T>
  void CancelInvoke(void (T::*method)()) {
    CancelScheduled(InvokeKey(method));
  }
  void CancelInvoke();
  template <class T>
  bool IsInvoking(void (T::*method)()) const {
    return IsScheduled(InvokeKey(method));
  }
  bool IsInvoking() const;

  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  // Lifecycle callbacks, called by the runtime.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}

 private:
  friend class GameObject;
  friend class Lifecycle;
  friend class Runtime;
  void Schedule(InvokeKey key, float seconds, std::function<void()> call);
  void CancelScheduled(const InvokeKey& key);
  bool IsScheduled(const InvokeKey& key) const;

  GameObject* owner_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;
  bool started_ = false;
  bool destroyPending_ = false;
  // OnDestroy has run (or was skipped for a component that never woke): nothing wakes it again.
  bool destroyed_ = false;
};

}  // namespace engine
