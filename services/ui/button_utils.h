#pragma once

#include "engine/core/component.h"

// The press pulse of a scene button: shrinks it to 90 % and back in about a fifth of a second.
class ButtonUtils : public engine::Component {
 public:
  // False while shrinking, true while returning.
  bool animationDirec = false;
  // Where the pulse stands, 0 (full size) to 1 (smallest).
  float animationCount = 0.0f;

  // Restarts the pulse from full size.
  void prepareAnimation();
  // One frame of the pulse; it schedules itself until the button is back at full size.
  void buttonAnimation();
};
