#pragma once

#include <functional>

namespace engine {
class GameObject;
}  // namespace engine

// The settings screen's last start step hands its page container to the account screens, which
// sit above the shell and install the receiver at start. Until then nothing receives it.
class SettingsEntryHook {
 public:
  using Receiver = std::function<void(engine::GameObject* controlPanels)>;

  static void Install(Receiver receiver);
  static void Call(engine::GameObject* controlPanels);
};
