#include "engine/platform/prefs_saver.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/platform/prefs.h"

namespace engine {

PrefsSaver& PrefsSaver::Install(Runtime& runtime) {
  return *runtime.AddSystem(std::make_unique<PrefsSaver>());
}

void PrefsSaver::EndFrame() {
  Prefs::SaveIfDirty();
}

}  // namespace engine
