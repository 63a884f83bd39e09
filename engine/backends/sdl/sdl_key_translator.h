#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/key_input.h"

namespace engine {

// Turns SDL's text input (UTF-8, whole words from the input method) and the editing keys into
// key input; every other event gives none.
class SdlKeyTranslator {
 public:
  static std::optional<KeyInput> Translate(const SDL_Event& event);
};

}  // namespace engine
