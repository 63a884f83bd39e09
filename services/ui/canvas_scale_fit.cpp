#include "services/ui/canvas_scale_fit.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/canvas.h"

CanvasScaleFit* CanvasScaleFit::Apply(engine::GameObject* target, Mode mode, float margin) {
  if (!target) return nullptr;
  auto* fit = target->GetComponent<CanvasScaleFit>();
  if (!fit) {
    fit = target->AddComponent<CanvasScaleFit>();
    fit->authoredScale_ = target->transform().localScale();
    fit->recorded_ = true;
  }
  fit->mode_ = mode;
  fit->margin_ = margin;
  fit->fittedTo_ = {-1, -1};
  fit->Fit();
  return fit;
}

float CanvasScaleFit::FactorFor(engine::Vec2 canvas, engine::Vec2 own) const {
  const float across = (canvas.x - 2 * margin_) / own.x;
  const float down = (canvas.y - 2 * margin_) / own.y;
  if (mode_ == Mode::Cover) return std::max({1.0f, across, down});
  return std::clamp(std::min(across, down), 0.01f, 1.0f);
}

void CanvasScaleFit::Fit() {
  if (!recorded_) return;
  if (!canvas_) {
    auto* nearest = gameObject().GetComponentInParent<engine::Canvas>();
    if (nearest) canvas_ = nearest->rootCanvas();
  }
  if (!canvas_) return;
  // The window may have changed shape this frame, before the canvas was drawn.
  canvas_->UpdateLayout();
  const engine::Vec2 canvas = canvas_->transform().sizeDelta();
  const engine::Rect own = transform().rect();
  if (canvas.x <= 0 || canvas.y <= 0 || own.width <= 0 || own.height <= 0) return;
  if (canvas.x == fittedTo_.x && canvas.y == fittedTo_.y) return;
  fittedTo_ = canvas;
  factor_ = FactorFor(canvas, {own.width, own.height});
  transform().SetLocalScale(
      {factor_ * authoredScale_.x, factor_ * authoredScale_.y, authoredScale_.z});
}
