#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>

namespace engine {

// State shared by a stepwise routine and the routines it awaits: the innermost suspended frame and
// the condition it waits for.
struct RoutineState {
  std::coroutine_handle<> leaf;
  std::function<bool()> ready;
  bool finished = false;
};

// A stepwise routine run by the main loop on behalf of a component ("coroutine").
class Routine {
 public:
  struct promise_type {
    std::shared_ptr<RoutineState> state;
    std::coroutine_handle<> continuation;

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
        auto& promise = h.promise();
        if (promise.continuation) return promise.continuation;
        if (promise.state) promise.state->finished = true;
        return std::noop_coroutine();
      }
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }
    std::exception_ptr error;
  };

  Routine() = default;
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  // Awaiting a routine runs it inside the caller until it finishes.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> caller) noexcept {
    handle_.promise().state = caller.promise().state;
    handle_.promise().continuation = caller;
    return handle_;
  }
  void await_resume() const {
    if (handle_ && handle_.promise().error) std::rethrow_exception(handle_.promise().error);
  }

  std::coroutine_handle<promise_type> handle() const { return handle_; }
  std::coroutine_handle<promise_type> Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(std::coroutine_handle<promise_type> handle) : handle_(handle) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  std::coroutine_handle<promise_type> handle_;
};

// Suspends the routine until `ready` answers true; it is asked once per frame.
struct WaitCondition {
  std::function<bool()> ready;
  bool await_ready() const { return false; }
  void await_suspend(std::coroutine_handle<Routine::promise_type> h) {
    h.promise().state->leaf = h;
    h.promise().state->ready = std::move(ready);
  }
  void await_resume() const noexcept {}
};

WaitCondition NextFrame();
// Game time, scaled.
WaitCondition WaitSeconds(float seconds);
// Real time since start-up, unaffected by the time scale.
WaitCondition WaitRealSeconds(float seconds);
WaitCondition WaitUntil(std::function<bool()> predicate);

}  // namespace engine
