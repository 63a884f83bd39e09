#pragma once

#include <functional>

namespace engine {

// Process-wide values of the game (static singletons, remembered choices) register a reset here,
// so that every new Runtime, and so every test, starts from a clean process state.
class ProcessState {
 public:
  static void AddResetHook(std::function<void()> hook);
  static void ResetAll();
};

}  // namespace engine
