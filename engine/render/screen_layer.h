#pragma once

#include "engine/core/math.h"

namespace engine {

class DrawList;
class GameObject;

// Something drawn in screen space above the world: a canvas now, a toolkit panel later. All of
// them share one order, which decides both drawing and hit-testing: layers bound to a camera
// below overlays, then by sorting order, then by who was raised last.
class ScreenLayer {
 public:
  virtual ~ScreenLayer();

  virtual int sortingOrder() const = 0;
  // False for a layer drawn through a camera, which stays below every overlay.
  virtual bool screenOverlay() const = 0;
  // Whether the layer draws and takes hits now.
  virtual bool layerActive() const = 0;
  // Fits the layer to the screen's current size.
  virtual void UpdateLayout() = 0;
  virtual void Draw(DrawList& list) = 0;
  // The topmost object of the layer hit at `screenPoint`; null when none.
  virtual GameObject* Raycast(Vec2 screenPoint) = 0;
};

}  // namespace engine
