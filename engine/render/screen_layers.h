#pragma once

#include <vector>

#include "engine/render/screen_layer.h"

namespace engine {

// The registry of screen layers. Adding or raising a layer puts it above every other layer of
// the same kind and sorting order.
class ScreenLayers {
 public:
  static void Add(ScreenLayer* layer);
  static void Remove(ScreenLayer* layer);
  // Above the others of its sorting order; does nothing for a layer that is not added.
  static void Raise(ScreenLayer* layer);
  // The active layers, bottom first.
  static std::vector<ScreenLayer*> BottomToTop();
};

}  // namespace engine
