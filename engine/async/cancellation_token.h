#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

namespace engine {

// The shared flag of one cancellation source and the callbacks that wait for it.
class CancellationState {
 public:
  bool cancelled() const { return cancelled_; }
  // Runs the callbacks once, in the order they registered.
  void Cancel();
  std::uint64_t Add(std::function<void()> callback);
  void Remove(std::uint64_t id);

 private:
  bool cancelled_ = false;
  std::map<std::uint64_t, std::function<void()>> callbacks_;
  std::uint64_t nextId_ = 1;
};

// Ends a callback's registration when it goes away.
class CancellationRegistration {
 public:
  CancellationRegistration() = default;
  CancellationRegistration(std::weak_ptr<CancellationState> state, std::uint64_t id)
      : state_(std::move(state)), id_(id) {}
  CancellationRegistration(CancellationRegistration&& other) noexcept;
  CancellationRegistration& operator=(CancellationRegistration&& other) noexcept;
  CancellationRegistration(const CancellationRegistration&) = delete;
  CancellationRegistration& operator=(const CancellationRegistration&) = delete;
  ~CancellationRegistration() { Unregister(); }

  void Unregister();

 private:
  std::weak_ptr<CancellationState> state_;
  std::uint64_t id_ = 0;
};

// Tells an operation that its caller no longer wants it. A default token is never cancelled.
class CancellationToken {
 public:
  CancellationToken() = default;
  explicit CancellationToken(std::shared_ptr<CancellationState> state) : state_(std::move(state)) {}

  static CancellationToken None() { return {}; }

  bool IsCancellationRequested() const { return state_ && state_->cancelled(); }
  bool CanBeCanceled() const { return state_ != nullptr; }
  // Throws the cancellation error once cancelled.
  void ThrowIfCancellationRequested() const;
  // The callback runs inside the cancelling call, or at once when the token is already
  // cancelled. It should only hand work on (complete a task, drop a timer).
  CancellationRegistration Register(std::function<void()> callback) const;

 private:
  std::shared_ptr<CancellationState> state_;
};

}  // namespace engine
