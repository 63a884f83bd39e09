#pragma once

#include "engine/core/runtime_system.h"

namespace engine {

class Runtime;

// Writes the preferences at the end of every frame that changed them, once that frame's destroys
// and scene load took effect. The core loop knows nothing of preferences: whoever builds the
// runtime installs this.
class PrefsSaver : public RuntimeSystem {
 public:
  static PrefsSaver& Install(Runtime& runtime);

  void EndFrame() override;
};

}  // namespace engine
