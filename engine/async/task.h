#pragma once

#include <concepts>
#include <coroutine>
#include <exception>
#include <memory>
#include <utility>

#include "engine/async/async_loop.h"
#include "engine/async/operation_canceled.h"
#include "engine/async/task_state.h"

namespace engine {

template <class T>
class Task;

// The part every task coroutine's promise shares; only task coroutines may await tasks, since a
// stepwise routine is resumed by the runtime and not by the async loop.
struct TaskPromiseBase {};

template <class P>
concept TaskCoroutinePromise = std::derived_from<P, TaskPromiseBase>;

namespace detail {

template <class T, class Derived>
struct TaskPromiseCommon : TaskPromiseBase {
  std::shared_ptr<TaskState<T>> state = std::make_shared<TaskState<T>>();

  std::coroutine_handle<> frame;

  Task<T> get_return_object() {
    frame = std::coroutine_handle<Derived>::from_promise(static_cast<Derived&>(*this));
    AsyncLoop::AddFrame(frame);
    return Task<T>(state);
  }
  // Like an async method: runs at once up to its first wait, and frees its frame when it ends.
  std::suspend_never initial_suspend() noexcept { return {}; }
  std::suspend_never final_suspend() noexcept { return {}; }
  void unhandled_exception() { state->TryFail(std::current_exception()); }
  ~TaskPromiseCommon() { AsyncLoop::RemoveFrame(frame); }
};

template <class T>
struct TaskPromise final : TaskPromiseCommon<T, TaskPromise<T>> {
  void return_value(T value) { this->state->TrySetResult(std::move(value)); }
};

template <>
struct TaskPromise<void> final : TaskPromiseCommon<void, TaskPromise<void>> {
  void return_void() { this->state->TrySetResult(); }
};

}  // namespace detail

// An operation that completes later on the main thread with a T, a failure or the cancellation
// error. Copies share one operation, so several callers may await it; each resumes from the async
// loop.
template <class T>
class [[nodiscard]] Task {
 public:
  using promise_type = detail::TaskPromise<T>;

  explicit Task(std::shared_ptr<TaskState<T>> state) : state_(std::move(state)) {}

  TaskStatus Status() const { return state_->status(); }
  bool IsCompleted() const { return state_->IsCompleted(); }
  bool IsFaulted() const { return Status() == TaskStatus::Faulted; }
  bool IsCanceled() const { return Status() == TaskStatus::Canceled; }
  bool IsCompletedSuccessfully() const { return Status() == TaskStatus::RanToCompletion; }
  std::exception_ptr Exception() const { return state_->error(); }
  // The result of a finished task; rethrows its failure or its cancellation.
  decltype(auto) Result() const {
    if constexpr (std::is_void_v<T>) {
      state_->ThrowIfNotSucceeded();
    } else {
      return state_->value();
    }
  }

  const std::shared_ptr<TaskState<T>>& state() const { return state_; }

  struct Awaiter {
    std::shared_ptr<TaskState<T>> state;
    bool await_ready() const noexcept { return state->IsCompleted(); }
    template <TaskCoroutinePromise P>
    void await_suspend(std::coroutine_handle<P> waiter) {
      state->OnCompleted([waiter] { waiter.resume(); });
    }
    T await_resume() { return state->TakeValue(); }
  };
  Awaiter operator co_await() const { return Awaiter{state_}; }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

// Tasks that are already done.
template <class T>
Task<std::decay_t<T>> FromResult(T&& value) {
  auto state = std::make_shared<TaskState<std::decay_t<T>>>();
  state->TrySetResult(std::forward<T>(value));
  return Task<std::decay_t<T>>(state);
}

inline Task<void> CompletedTask() {
  auto state = std::make_shared<TaskState<void>>();
  state->TrySetResult();
  return Task<void>(state);
}

template <class T = void>
Task<T> FromException(std::exception_ptr error) {
  auto state = std::make_shared<TaskState<T>>();
  state->TryFail(std::move(error));
  return Task<T>(state);
}

template <class T = void>
Task<T> FromCanceled() {
  return FromException<T>(std::make_exception_ptr(OperationCanceled()));
}

// Suspends a task coroutine until the next frame.
struct FrameYield {
  bool await_ready() const noexcept { return false; }
  template <TaskCoroutinePromise P>
  void await_suspend(std::coroutine_handle<P> waiter) {
    AsyncLoop::NextFrame([waiter] { waiter.resume(); });
  }
  void await_resume() const noexcept {}
};

inline FrameYield YieldFrame() {
  return {};
}

}  // namespace engine
