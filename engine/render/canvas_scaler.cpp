#include "engine/render/canvas_scaler.h"

#include <algorithm>
#include <cmath>

namespace engine {

void CanvasScaler::SetScaleFactor(float factor) {
  if (factor > 0.0f) scaleFactor_ = factor;
}

void CanvasScaler::SetMatchWidthOrHeight(float match) {
  matchWidthOrHeight_ = std::clamp(match, 0.0f, 1.0f);
}

float CanvasScaler::ScaleFor(int screenWidth, int screenHeight) const {
  if (uiScaleMode_ == ScaleMode::ConstantPixelSize) return scaleFactor_;
  if (screenWidth <= 0 || screenHeight <= 0 || referenceResolution_.x <= 0.0f ||
      referenceResolution_.y <= 0.0f)
    return 1.0f;
  double widthRatio = screenWidth / static_cast<double>(referenceResolution_.x);
  double heightRatio = screenHeight / static_cast<double>(referenceResolution_.y);
  switch (screenMatchMode_) {
    case ScreenMatchMode::Expand:
      return static_cast<float>(std::min(widthRatio, heightRatio));
    case ScreenMatchMode::Shrink:
      return static_cast<float>(std::max(widthRatio, heightRatio));
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  float logWidth = static_cast<float>(std::log2(widthRatio));
  float logHeight = static_cast<float>(std::log2(heightRatio));
  return std::exp2(logWidth + matchWidthOrHeight_ * (logHeight - logWidth));
}

}  // namespace engine
