#pragma once

#include <cstddef>
#include <memory>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"

namespace engine {

// A lock with one slot for task coroutines: waiters get it in the order they asked, and a waiter
// whose token is cancelled leaves the queue with the cancellation error.
class AsyncLock {
 public:
  struct State;

  // Holds the slot until released or destroyed; then the next waiter gets it.
  class Holder {
   public:
    Holder() = default;
    explicit Holder(std::shared_ptr<State> lock) : lock_(std::move(lock)) {}
    Holder(Holder&& other) noexcept = default;
    Holder& operator=(Holder&& other) noexcept;
    Holder(const Holder&) = delete;
    Holder& operator=(const Holder&) = delete;
    ~Holder() { Release(); }

    void Release();

   private:
    std::shared_ptr<State> lock_;
  };

  AsyncLock();

  Task<Holder> LockAsync(CancellationToken token = {});
  bool IsHeld() const;
  std::size_t WaitingCount() const;

 private:
  std::shared_ptr<State> state_;
};

}  // namespace engine
