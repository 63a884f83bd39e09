#pragma once

#include "engine/core/object.h"

namespace engine {
class Canvas;
class GameObject;
}  // namespace engine

// The root canvas that a near-square fit measures, looked up once it is found.
class FitCanvas {
 public:
  // The height of the root canvas at or above `object`, and the height its scaler was designed for
  // (the reference height, or 2048 without a scaler that scales with the screen). False when
  // there is no canvas or it has no height yet.
  bool Measure(engine::GameObject& object, float& height, float& designHeight);

 private:
  engine::Ref<engine::Canvas> canvas_;
};
