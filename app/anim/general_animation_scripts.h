#pragma once

#include "engine/core/component.h"

// Looping and sliding motion of interface parts (the child badge, the reward timer).
class GeneralAnimationScripts : public engine::Component {
 public:
  // Slides 600 units down (into view) or up (out of view). The motion arrives with the UI
  // animations; until then the part stays where it is.
  void MoveDownAnimation();
  void MoveUpAnimation();
};
