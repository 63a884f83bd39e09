#pragma once

#include <cstdint>
#include <functional>

namespace engine {

// Process-wide values of the game (static singletons, remembered choices) register a reset here,
// so that every new Runtime, and so every test, starts from a clean process state. Prefer
// ProcessLocal, which registers and unregisters its own reset.
class ProcessState {
 public:
  using HookId = std::uint64_t;

  static HookId AddResetHook(std::function<void()> hook);
  static void RemoveResetHook(HookId id);
  // Runs the hooks in the order they were added. A hook added meanwhile runs from the next call.
  static void ResetAll();
};

}  // namespace engine
