#pragma once

#include <concepts>
#include <functional>
#include <optional>
#include <utility>

#include "engine/core/process_state.h"

namespace engine {

// A process-wide value that goes back to its initial value whenever the process state is reset
// (each new Runtime, so each test). The value is rebuilt in place, so references to it stay
// good. Meant as a function-local static, which makes it safe to use during static set-up:
//
//   Registry& TheRegistry() {
//     static ProcessLocal<Registry> registry;
//     return *registry;
//   }
template <class T>
class ProcessLocal {
 public:
  // Starts as, and resets to, a default-made T.
  ProcessLocal() requires std::default_initializable<T>
      : make_([](std::optional<T>& slot) { slot.emplace(); }) {
    Start();
  }
  // Starts as, and resets to, what `initial` makes.
  explicit ProcessLocal(std::function<T()> initial)
      : make_([initial = std::move(initial)](std::optional<T>& slot) { slot.emplace(initial()); }) {
    Start();
  }
  ~ProcessLocal() { ProcessState::RemoveResetHook(hook_); }
  ProcessLocal(const ProcessLocal&) = delete;
  ProcessLocal& operator=(const ProcessLocal&) = delete;

  T& get() { return *value_; }
  const T& get() const { return *value_; }
  T& operator*() { return *value_; }
  const T& operator*() const { return *value_; }
  T* operator->() { return &*value_; }
  const T* operator->() const { return &*value_; }

 private:
  void Start() {
    make_(value_);
    hook_ = ProcessState::AddResetHook([this] { Reset(); });
  }
  void Reset() {
    value_.reset();
    make_(value_);
  }

  std::function<void(std::optional<T>&)> make_;
  std::optional<T> value_;
  ProcessState::HookId hook_ = 0;
};

}  // namespace engine
