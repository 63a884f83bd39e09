#pragma once

#include <exception>
#include <memory>
#include <utility>

#include "engine/async/task.h"

namespace engine {

// A task completed by hand: by a platform answer, a timer or a lock. Whoever awaits it resumes
// from the async loop, never inside the Try call.
template <class T>
class TaskCompletionSource {
 public:
  TaskCompletionSource() : state_(std::make_shared<TaskState<T>>()) {}

  Task<T> GetTask() const { return Task<T>(state_); }

  template <class... Value>
  bool TrySetResult(Value&&... value) {
    return state_->TrySetResult(std::forward<Value>(value)...);
  }
  bool TrySetException(std::exception_ptr error) { return state_->TryFail(std::move(error)); }
  bool TrySetCanceled() { return state_->TryCancel(); }

 private:
  std::shared_ptr<TaskState<T>> state_;
};

}  // namespace engine
