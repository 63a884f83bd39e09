#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "services/ui/fit_canvas.h"

// Scales a background up so that it still covers a canvas that grew taller than its design
// height. Follows the canvas every frame; always computed from the authored scale.
class NearSquareBackgroundCover : public engine::Component {
 public:
  // The background's cover, added (and fitted at once) when it has none.
  static NearSquareBackgroundCover* Apply(engine::GameObject* background);

  // The factor last applied; 1 until the canvas is taller than the background.
  float Factor() const { return factor_; }
  float coverHeight() const { return coverHeight_; }

  void OnEnable() override { FitToCanvas(); }
  void LateUpdate() override { FitToCanvas(); }

 private:
  void Record();
  void FitToCanvas();

  engine::Vec3 authoredScale_{1, 1, 1};
  // The height the background covers at its authored scale; 0 until the canvas says how high
  // it was designed.
  float tallestSprite_ = 0.0f;
  float coverHeight_ = 0.0f;
  float appliedFactor_ = -1.0f;
  float factor_ = 1.0f;
  bool recorded_ = false;
  FitCanvas canvas_;
};
