#include "engine/platform/screen_sleep.h"

#include <SDL.h>

namespace engine {

void ScreenSleep::NeverSleep() {
  // Without a video subsystem (headless) this changes nothing, which is what a run without a
  // screen wants.
  SDL_DisableScreenSaver();
}

}  // namespace engine
