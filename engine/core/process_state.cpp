#include "engine/core/process_state.h"

#include <map>
#include <vector>

namespace engine {
namespace {

struct Hooks {
  std::map<ProcessState::HookId, std::function<void()>> byId;
  ProcessState::HookId nextId = 1;
};

Hooks& AllHooks() {
  static Hooks hooks;
  return hooks;
}

}  // namespace

ProcessState::HookId ProcessState::AddResetHook(std::function<void()> hook) {
  Hooks& hooks = AllHooks();
  HookId id = hooks.nextId++;
  hooks.byId.emplace(id, std::move(hook));
  return id;
}

void ProcessState::RemoveResetHook(HookId id) {
  AllHooks().byId.erase(id);
}

void ProcessState::ResetAll() {
  // A reset may make a new process-wide value (and so add a hook) or drop one.
  std::vector<HookId> ids;
  for (const auto& [id, hook] : AllHooks().byId) ids.push_back(id);
  for (HookId id : ids) {
    auto found = AllHooks().byId.find(id);
    if (found == AllHooks().byId.end()) continue;
    std::function<void()> hook = found->second;
    hook();
  }
}

}  // namespace engine
