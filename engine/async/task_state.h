#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace engine {

enum class TaskStatus { Running, RanToCompletion, Faulted, Canceled };

// What a task shares with everyone waiting for it: its status, its failure and the continuations
// to run once it is done. Continuations go to the async loop, so completing a task never runs
// anyone else's code inside the completing call.
class TaskStateBase : public std::enable_shared_from_this<TaskStateBase> {
 public:
  virtual ~TaskStateBase() = default;

  TaskStatus status() const { return status_; }
  bool IsCompleted() const { return status_ != TaskStatus::Running; }
  // The failure of a faulted task, or the cancellation error of a cancelled one.
  std::exception_ptr error() const { return error_; }
  // Rethrows the failure of a faulted or cancelled task; a running task is a programming error.
  void ThrowIfNotSucceeded() const;

  // Runs continuation from the loop once the task is done; right away (still from the loop) when
  // it already is.
  void OnCompleted(std::function<void()> continuation);

  // A failure that is the cancellation error cancels the task; anything else faults it.
  bool TryFail(std::exception_ptr error);
  bool TryCancel();

 protected:
  bool TryFinishSucceeded();

 private:
  void Finish(TaskStatus status, std::exception_ptr error);

  TaskStatus status_ = TaskStatus::Running;
  std::exception_ptr error_;
  std::vector<std::function<void()>> continuations_;
};

template <class T>
class TaskState final : public TaskStateBase {
 public:
  bool TrySetResult(T value) {
    if (IsCompleted()) return false;
    value_.emplace(std::move(value));
    return TryFinishSucceeded();
  }
  const T& value() const {
    ThrowIfNotSucceeded();
    return *value_;
  }
  // Copyable results go to every waiter; a move-only one (a lock's holder) to the first.
  T TakeValue() {
    ThrowIfNotSucceeded();
    if constexpr (std::is_copy_constructible_v<T>) {
      return *value_;
    } else {
      return std::move(*value_);
    }
  }

 private:
  std::optional<T> value_;
};

template <>
class TaskState<void> final : public TaskStateBase {
 public:
  bool TrySetResult() { return TryFinishSucceeded(); }
  void TakeValue() { ThrowIfNotSucceeded(); }
};

}  // namespace engine
