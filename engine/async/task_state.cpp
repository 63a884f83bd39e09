#include "engine/async/task_state.h"

#include "engine/async/async_loop.h"
#include "engine/async/operation_canceled.h"

namespace engine {
namespace {

bool IsCancellation(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const OperationCanceled&) {
    return true;
  } catch (...) {
    return false;
  }
}

}  // namespace

void TaskStateBase::ThrowIfNotSucceeded() const {
  if (status_ == TaskStatus::Running) throw std::logic_error("the task has not finished");
  if (error_) std::rethrow_exception(error_);
}

void TaskStateBase::OnCompleted(std::function<void()> continuation) {
  if (IsCompleted()) {
    AsyncLoop::Schedule([self = shared_from_this(), c = std::move(continuation)] { c(); });
    return;
  }
  continuations_.push_back(std::move(continuation));
}

bool TaskStateBase::TryFinishSucceeded() {
  if (IsCompleted()) return false;
  Finish(TaskStatus::RanToCompletion, nullptr);
  return true;
}

bool TaskStateBase::TryFail(std::exception_ptr error) {
  if (IsCompleted()) return false;
  TaskStatus status = IsCancellation(error) ? TaskStatus::Canceled : TaskStatus::Faulted;
  Finish(status, std::move(error));
  return true;
}

bool TaskStateBase::TryCancel() {
  return TryFail(std::make_exception_ptr(OperationCanceled()));
}

void TaskStateBase::Finish(TaskStatus status, std::exception_ptr error) {
  status_ = status;
  error_ = std::move(error);
  auto continuations = std::move(continuations_);
  continuations_.clear();
  // The waiters keep this state alive until they have run, even when nobody else holds it.
  for (auto& continuation : continuations)
    AsyncLoop::Schedule([self = shared_from_this(), c = std::move(continuation)] { c(); });
}

}  // namespace engine
