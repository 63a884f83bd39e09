#pragma once

#include <SDL.h>

#include <optional>

#include "engine/input/key_input.h"

namespace engine {

// Turns SDL's text input (UTF-8, whole words from the input method), the editing keys and the
// scrolling keys into key input; every other event gives none. Space comes twice while text input
// is on: as a key and as typed text.
class SdlKeyTranslator {
 public:
  static std::optional<KeyInput> Translate(const SDL_Event& event);
  // Ctrl+V or Shift+Insert pressed.
  static bool IsPaste(const SDL_Event& event);
};

}  // namespace engine
