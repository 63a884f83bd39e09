#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {
class CanvasScaler;
}

// What an object looked like as its scene built it, kept the first time a screen fit changes it.
// When the window changes shape the fits start again from these values instead of stacking.
class ScreenFitRecord : public engine::Component {
 public:
  // The object's record, made from its present values when it has none yet.
  static ScreenFitRecord& Of(engine::GameObject& object);

  // Puts the recorded scale, position, size and scaler match back.
  void Restore();

 private:
  engine::Vec3 localScale_;
  engine::Vec3 localPosition_;
  engine::Vec2 anchoredPosition_;
  engine::Vec2 sizeDelta_;
  bool rect_ = false;
  std::optional<float> match_;
};
