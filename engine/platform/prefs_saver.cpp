#include "engine/platform/prefs_saver.h"

#include <memory>

#include "engine/core/runtime.h"
#include "engine/platform/prefs.h"

namespace engine {

PrefsSaver& PrefsSaver::Install(Runtime& runtime) {
  return *runtime.AddSystem(std::make_unique<PrefsSaver>(runtime));
}

void PrefsSaver::EndFrame() {
  // A closing window must not wait for the disk to flush a write the quit makes again anyway.
  if (runtime_.quitRequested()) return;
  Prefs::SaveIfDirty();
}

}  // namespace engine
