#include "engine/async/fire_and_forget.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/log_text.h"

namespace engine {
namespace {

std::string Describe(const std::exception_ptr& error) {
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    return LogSafe(e.what());
  } catch (...) {
    return "unknown error";
  }
}

}  // namespace

void FireAndForgetState(const std::shared_ptr<TaskStateBase>& task, std::string what) {
  std::weak_ptr<TaskStateBase> watched = task;
  task->OnCompleted([watched, what = std::move(what)] {
    auto state = watched.lock();
    if (state && state->status() == TaskStatus::Faulted)
      Log::Warning(what + " failed: " + Describe(state->error()));
  });
}

}  // namespace engine
