#pragma once

#include <cstddef>
#include <memory>
#include <vector>

#include "engine/async/task.h"

namespace engine {

// Completes with the index of the first of the tasks to finish, whether it succeeded, failed or
// was cancelled; never fails itself. The others keep running.
Task<std::size_t> WhenAnyOf(const std::vector<std::shared_ptr<TaskStateBase>>& tasks);

template <class... T>
Task<std::size_t> WhenAny(const Task<T>&... tasks) {
  return WhenAnyOf({tasks.state()...});
}

}  // namespace engine
