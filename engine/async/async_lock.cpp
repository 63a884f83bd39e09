#include "engine/async/async_lock.h"

#include <cstdint>
#include <deque>
#include <utility>

#include "engine/async/task_completion_source.h"

namespace engine {

struct AsyncLock::State : std::enable_shared_from_this<AsyncLock::State> {
  struct Waiter {
    std::uint64_t id;
    TaskCompletionSource<Holder> grant;
    CancellationRegistration registration;
  };

  bool held = false;
  std::deque<Waiter> waiters;
  std::uint64_t nextId = 1;

  void HandOn() {
    if (waiters.empty()) {
      held = false;
      return;
    }
    Waiter next = std::move(waiters.front());
    waiters.pop_front();
    next.grant.TrySetResult(Holder(shared_from_this()));
  }

  void Leave(std::uint64_t id) {
    for (auto it = waiters.begin(); it != waiters.end(); ++it) {
      if (it->id != id) continue;
      Waiter leaving = std::move(*it);
      waiters.erase(it);
      leaving.grant.TrySetCanceled();
      return;
    }
  }
};

AsyncLock::Holder& AsyncLock::Holder::operator=(Holder&& other) noexcept {
  if (this != &other) {
    Release();
    lock_ = std::move(other.lock_);
  }
  return *this;
}

void AsyncLock::Holder::Release() {
  if (auto lock = std::exchange(lock_, nullptr)) lock->HandOn();
}

AsyncLock::AsyncLock() : state_(std::make_shared<State>()) {}

Task<AsyncLock::Holder> AsyncLock::LockAsync(CancellationToken token) {
  if (token.IsCancellationRequested()) return FromCanceled<Holder>();
  if (!state_->held) {
    state_->held = true;
    return FromResult(Holder(state_));
  }
  std::uint64_t id = state_->nextId++;
  state_->waiters.push_back({id, {}, {}});
  Task<Holder> granted = state_->waiters.back().grant.GetTask();
  std::weak_ptr<State> lock = state_;
  state_->waiters.back().registration = token.Register([lock, id] {
    if (auto state = lock.lock()) state->Leave(id);
  });
  return granted;
}

bool AsyncLock::IsHeld() const {
  return state_->held;
}

std::size_t AsyncLock::WaitingCount() const {
  return state_->waiters.size();
}

}  // namespace engine
