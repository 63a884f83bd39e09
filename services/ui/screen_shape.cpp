#include "services/ui/screen_shape.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace screen_shape {
namespace {

float Aspect(int width, int height) {
  return static_cast<float>(width) / static_cast<float>(height);
}

}  // namespace

bool IsNarrowLandscape(int width, int height) {
  if (width < 1 || height < 1) return false;
  float aspect = Aspect(width, height);
  return aspect >= 1.0f && aspect < NarrowLandscapeThreshold;
}

bool IsWiderThanDesign(int width, int height) {
  if (width < 1 || height < 1) return false;
  return Aspect(width, height) > DesignAspect + 0.001f;
}

float DesignCanvasWidth(int width, int height) {
  if (height < 1) return 0.0f;
  return static_cast<float>(width) * DesignHeight / static_cast<float>(height);
}

bool Approximately(float a, float b) {
  float tolerance = std::max(1e-6f * std::max(std::fabs(a), std::fabs(b)),
                             std::numeric_limits<float>::min() * 8.0f);
  return std::fabs(b - a) < tolerance;
}

}  // namespace screen_shape
