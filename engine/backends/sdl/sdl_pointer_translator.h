#pragma once

#include <SDL.h>

#include <map>
#include <optional>

#include "engine/input/pointer_event.h"

namespace engine {

// The window's size in SDL's window coordinates and in drawn pixels (they differ on high-DPI
// screens).
struct SdlWindowMetrics {
  int windowWidth = 0;
  int windowHeight = 0;
  int pixelWidth = 0;
  int pixelHeight = 0;
};

// Turns SDL mouse and finger events into pointer events in screen pixels from the lower-left
// corner. The left mouse button is pointer -1; each finger gets the smallest free id from 0 while
// it touches. The mouse events SDL makes up from touches (and the reverse) are dropped, so a
// touch is never seen twice.
class SdlPointerTranslator {
 public:
  std::optional<PointerEvent> Translate(const SDL_Event& event, const SdlWindowMetrics& metrics);

 private:
  std::optional<PointerEvent> FromMouse(const SDL_Event& event, const SdlWindowMetrics& metrics);
  std::optional<PointerEvent> FromFinger(const SDL_TouchFingerEvent& finger,
                                         const SdlWindowMetrics& metrics);
  int Assign(SDL_FingerID finger);

  std::map<SDL_FingerID, int> fingers_;
};

}  // namespace engine
