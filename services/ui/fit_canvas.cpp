#include "services/ui/fit_canvas.h"

#include "engine/render/canvas.h"
#include "engine/render/canvas_scaler.h"
#include "services/ui/screen_shape.h"

bool FitCanvas::Measure(engine::GameObject& object, float& height, float& designHeight) {
  if (!canvas_) {
    auto* nearest = object.GetComponentInParent<engine::Canvas>();
    if (nearest) canvas_ = nearest->rootCanvas();
  }
  engine::Canvas* canvas = canvas_.get();
  if (!canvas) return false;
  // The screen may have changed shape this frame, before the canvas was drawn.
  canvas->UpdateLayout();
  height = canvas->transform().sizeDelta().y;
  if (height <= 0.0f) return false;
  const auto* scaler = canvas->GetComponent<engine::CanvasScaler>();
  const bool scales = scaler && scaler->uiScaleMode() ==
                                    engine::CanvasScaler::ScaleMode::ScaleWithScreenSize;
  designHeight = scales && scaler->referenceResolution().y > 0.0f ? scaler->referenceResolution().y
                                                                  : screen_shape::DesignHeight;
  return true;
}
