#pragma once

#include <optional>

#include "engine/core/math.h"

namespace engine::uitk {

// What the screens know of the device's screen, in screen pixels from the top-left: its size,
// the safe area (the whole window on a desktop) and the on-screen keyboard (none on a desktop).
// Tests set the areas to see how the screens fit around them.
class ScreenFacts {
 public:
  static Vec2 Size();
  static Rect SafeArea();
  static void SetSafeArea(std::optional<Rect> area);
  // The keyboard's rectangle while it shows; none when hidden.
  static std::optional<Rect> KeyboardArea();
  static void SetKeyboardArea(std::optional<Rect> area);
};

}  // namespace engine::uitk
