#pragma once

#include "engine/core/math.h"

// Drag input of the followed touch, in world coordinates, for the controller of a scene.
class IControlMoveUtils {
 public:
  virtual ~IControlMoveUtils() = default;
  virtual void updateStartMove(engine::Vec2 click) = 0;
  virtual void updateStayMove(engine::Vec2 click) = 0;
  virtual void updateEndMove(engine::Vec2 click, bool isDrag) = 0;
};
