#include "engine/core/process_state.h"

#include <vector>

namespace engine {
namespace {

std::vector<std::function<void()>>& Hooks() {
  static std::vector<std::function<void()>> hooks;
  return hooks;
}

}  // namespace

void ProcessState::AddResetHook(std::function<void()> hook) {
  Hooks().push_back(std::move(hook));
}

void ProcessState::ResetAll() {
  for (auto& hook : Hooks()) hook();
}

}  // namespace engine
