#pragma once

#include "engine/core/runtime_system.h"

namespace engine {

class Runtime;

// Writes the preferences at the end of every frame that changed them, once that frame's destroys
// and scene load took effect. The core loop knows nothing of preferences: whoever builds the
// runtime installs this. The frame in which the game is asked to close writes nothing: the game
// writes its changes once as it closes (Prefs::SaveBeforeQuit), after its quit handlers.
class PrefsSaver : public RuntimeSystem {
 public:
  static PrefsSaver& Install(Runtime& runtime);

  explicit PrefsSaver(const Runtime& runtime) : runtime_(runtime) {}
  void EndFrame() override;

 private:
  const Runtime& runtime_;
};

}  // namespace engine
