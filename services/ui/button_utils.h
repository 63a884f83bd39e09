#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

// The press pulse of a scene button: shrinks it to 90 % of its resting size and back in about a
// fifth of a second.
class ButtonUtils : public engine::Component {
 public:
  // False while shrinking, true while returning.
  bool animationDirec = false;
  // Where the pulse stands, 0 (full size) to 1 (smallest).
  float animationCount = 0.0f;
  // The size the pulse returns to: the button's own scale when the pulse began, which a screen
  // fit may have made smaller than 1.
  engine::Vec3 restScale{1.0f, 1.0f, 1.0f};

  // Restarts the pulse from the resting size.
  void prepareAnimation();
  // One frame of the pulse; it schedules itself until the button is back at full size.
  void buttonAnimation();
};
