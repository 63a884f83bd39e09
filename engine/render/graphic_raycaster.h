#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

class Canvas;
class GameObject;

// Lets the pointer hit the graphics of the canvas on the same object; a canvas without one (or
// with it disabled) only draws.
class GraphicRaycaster : public Component {
 public:
  // The topmost raycast target of the canvas's tree under `screenPoint`: active and enabled, not
  // on the "Ignore Raycast" layer, inside every mask above it. Null when none.
  GameObject* Raycast(const Canvas& canvas, Vec2 screenPoint) const;
};

}  // namespace engine
