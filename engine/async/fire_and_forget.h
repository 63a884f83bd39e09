#pragma once

#include <memory>
#include <string>

#include "engine/async/task.h"

namespace engine {

// Lets a task run on without a waiter. A failure is logged as a warning, "<what> failed: <error>";
// a cancellation is not a failure and logs nothing.
void FireAndForgetState(const std::shared_ptr<TaskStateBase>& task, std::string what);

template <class T>
void FireAndForget(const Task<T>& task, std::string what) {
  FireAndForgetState(task.state(), std::move(what));
}

}  // namespace engine
