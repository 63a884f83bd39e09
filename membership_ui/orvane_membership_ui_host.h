#pragma once

#include <functional>

#include "services/input/i_control_parent.h"

namespace engine {
class GameObject;
}  // namespace engine

// The account screens' host, as far as the game's own screens meet it: the settings screen's
// entry point (nothing is added to it yet) and the answer of the game's parent gate when the
// host asked it a question.
class OrvaneMembershipUiHost : public IControlParent {
 public:
  using Answer = std::function<void(bool passed)>;

  // Installs InstallSettingsEntry into the settings screen's hook; the program does this at start.
  static void Install();
  // Called once as the settings screen's last start step; adds nothing in this game.
  static void InstallSettingsEntry(engine::GameObject* controlPanels);

  // Remembers the question the host puts to the parent gate; a later question replaces it.
  void AwaitParentGate(Answer answer);
  bool HasPendingQuestion() const { return static_cast<bool>(pending_); }
  // The gate passed: the pending question is answered true, once. Nothing when none is pending.
  void updateActionParent() override;

 private:
  Answer pending_;
};
