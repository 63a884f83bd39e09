#include "engine/async/when_any.h"

#include "engine/async/task_completion_source.h"

namespace engine {

Task<std::size_t> WhenAnyOf(const std::vector<std::shared_ptr<TaskStateBase>>& tasks) {
  for (std::size_t i = 0; i < tasks.size(); ++i)
    if (tasks[i]->IsCompleted()) return FromResult(i);
  TaskCompletionSource<std::size_t> first;
  for (std::size_t i = 0; i < tasks.size(); ++i)
    tasks[i]->OnCompleted([first, i]() mutable { first.TrySetResult(i); });
  return first.GetTask();
}

}  // namespace engine
