#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;

// Clips the drawing and the hit-testing of everything below it to its rect (as an upright box on
// the screen), as a scroll view's viewport needs.
class RectMask2D : public Component {
 public:
  Rect ScreenRect(const Canvas& canvas) const;
  void Awake() override;
};

}  // namespace engine
