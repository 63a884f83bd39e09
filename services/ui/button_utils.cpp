#include "services/ui/button_utils.h"

#include <algorithm>

#include "engine/core/time.h"

namespace {

constexpr float kPulseRate = 10.0f;
constexpr float kSmallestScale = 0.9f;

}  // namespace

void ButtonUtils::prepareAnimation() {
  // A press during a pulse starts over from where the first one began, not from its shrunk size.
  if (!IsInvoking(&ButtonUtils::buttonAnimation)) restScale = transform().localScale();
  CancelInvoke(&ButtonUtils::buttonAnimation);
  animationCount = 0.0f;
  animationDirec = false;
  buttonAnimation();
}

void ButtonUtils::buttonAnimation() {
  CancelInvoke(&ButtonUtils::buttonAnimation);
  const float c = std::clamp(animationCount, 0.0f, 1.0f);
  const float scale = 1.0f + (kSmallestScale - 1.0f) * c;
  transform().SetLocalScale({restScale.x * scale, restScale.y * scale, restScale.z});

  const float step = kPulseRate * engine::Time::deltaTime();
  if (!animationDirec) {
    animationCount += step;
    if (animationCount > 1.0f) {
      animationCount = 1.0f;
      animationDirec = true;
    }
  } else {
    animationCount -= step;
    if (animationCount < 0.0f) {
      transform().SetLocalScale(restScale);
      animationCount = 0.0f;
      animationDirec = false;
      return;
    }
  }
  Invoke(&ButtonUtils::buttonAnimation, engine::Time::deltaTime());
}
