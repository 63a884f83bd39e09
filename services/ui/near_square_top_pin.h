#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "services/ui/fit_canvas.h"

// Keeps an object at its authored distance from the top (+1) or bottom (-1) edge of a canvas
// that grew taller than its design height. Follows the canvas every frame.
class NearSquareTopPin : public engine::Component {
 public:
  // The target's pin (added when it has none), set to `direction` and fitted at once.
  static NearSquareTopPin* Apply(engine::GameObject* target, float direction);

  float direction() const { return direction_; }
  float appliedLift() const { return appliedLift_; }

  void OnEnable() override { FitToCanvas(); }
  void LateUpdate() override { FitToCanvas(); }

 private:
  void Record();
  void FitToCanvas();
  // How far the object moves for each unit the canvas grew: half for a centred object, none for
  // one anchored to the edge it is held at.
  float Share() const;

  engine::Vec3 authoredPosition_;
  engine::Vec2 authoredAnchored_;
  bool rect_ = false;
  bool recorded_ = false;
  float direction_ = 1.0f;
  float appliedLift_ = 0.0f;
  FitCanvas canvas_;
};
