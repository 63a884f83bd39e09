#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Canvas;
}

// Scales a UI rectangle uniformly against its root canvas, whatever the window's shape: Cover
// makes a backdrop fill the whole canvas (never smaller than authored), Contain keeps a pop-up
// inside it with a margin on every side (never larger than authored). Always computed from the
// authored scale, and again whenever the canvas changes size.
class CanvasScaleFit : public engine::Component {
 public:
  enum class Mode : bool { Contain, Cover };

  // The target's fit, added (and applied at once) when it has none; null for no target.
  static CanvasScaleFit* Apply(engine::GameObject* target, Mode mode, float margin = 0.0f);

  float factor() const { return factor_; }

  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
  float FactorFor(engine::Vec2 canvas, engine::Vec2 own) const;

  Mode mode_ = Mode::Contain;
  float margin_ = 0.0f;
  engine::Vec3 authoredScale_{1, 1, 1};
  bool recorded_ = false;
  float factor_ = 1.0f;
  engine::Vec2 fittedTo_{-1, -1};
  engine::Ref<engine::Canvas> canvas_;
};
