/*
 * Runs a sprite swap, a rotation and vertical slides as small steps that re-arm themselves through
 * Invoke. A loop goes on until StopAnim cancels its pending call, while a slide ends by itself at
 * its target. MoveDownAnimation and MoveUpAnimation let PrepareSlide set the end points, then take
 * the first SlideStep at once. Rotation and slides share animationCount, and all motions read
 * speed, so two of them on one component affect each other.
 */
#include "app/anim/general_animation_scripts.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/render/image.h"

namespace {

constexpr float kRotationStep = 1.0f / 60.0f;

float Smoothstep(float c) {
  return c * c * (3.0f - 2.0f * c);
}

// The count at which the smoothstep has covered the share `s` of the way.
float InverseSmoothstep(float s) {
  // Solves s = c * c * (3 - 2c) for c in closed form; the clamp keeps asin inside its domain. For
  // s = 0.75, asin(-0.5) / 3 is -10 degrees with a sine of about -0.174, so c is about 0.674.
  return 0.5f - std::sin(std::asin(1.0f - 2.0f * std::clamp(s, 0.0f, 1.0f)) / 3.0f);
}

}  // namespace

engine::GameObject* GeneralAnimationScripts::FirstPart() const {
  return movableParts.empty() ? nullptr : movableParts.front().get();
}

void GeneralAnimationScripts::InitAnim() {
  if (currentAnim == kSpriteSwap) {
    ChangeSpriteAnim();
  } else if (currentAnim == kRotation) {
    RotationLoop();
  }
}

void GeneralAnimationScripts::StopAnim() {
  if (currentAnim == kSpriteSwap) {
    CancelInvoke(&GeneralAnimationScripts::ChangeSpriteAnim);
  } else if (currentAnim == kRotation) {
    CancelInvoke(&GeneralAnimationScripts::RotationLoop);
  }
}

void GeneralAnimationScripts::ChangeSpriteAnim() {
  // Dropping the pending call first keeps a single chain when InitAnim is called while the loop
  // already runs.
  CancelInvoke(&GeneralAnimationScripts::ChangeSpriteAnim);
  engine::GameObject* part = FirstPart();
  if (!part || changeSprite.empty()) return;
  ++animCount;
  if (animCount >= static_cast<std::int32_t>(changeSprite.size())) animCount = 0;
  if (auto* image = part->GetComponent<engine::Image>()) {
    image->SetSprite(changeSprite[static_cast<std::size_t>(animCount)]);
  }
  // speed scales the delay, so a larger value slows the swap: 10 at 1/60 s per frame waits about
  // 0.17 s.
  Invoke(&GeneralAnimationScripts::ChangeSpriteAnim, speed * engine::Time::smoothDeltaTime());
}

void GeneralAnimationScripts::RotationLoop() {
  CancelInvoke(&GeneralAnimationScripts::RotationLoop);
  engine::GameObject* part = FirstPart();
  if (!part) return;
  // Negative angles turn clockwise on screen.
  part->transform().SetLocalEulerZ(-360.0f * std::clamp(animationCount, 0.0f, 1.0f));
  // The turn advances by a fixed share per call, about 6 degrees, and speed only changes the wait
  // between calls.
  animationCount += kRotationStep;
  if (animationCount > 1.0f) animationCount = 0.0f;
  Invoke(&GeneralAnimationScripts::RotationLoop, speed * engine::Time::deltaTime());
}

void GeneralAnimationScripts::MoveDownAnimation() {
  PrepareSlide(-kSlideDistance, &GeneralAnimationScripts::MoveUp);
  MoveDown();
}

void GeneralAnimationScripts::MoveUpAnimation() {
  PrepareSlide(kSlideDistance, &GeneralAnimationScripts::MoveDown);
  MoveUp();
}

void GeneralAnimationScripts::MoveDown() {
  SlideStep(&GeneralAnimationScripts::MoveDown);
}

void GeneralAnimationScripts::MoveUp() {
  SlideStep(&GeneralAnimationScripts::MoveUp);
}

void GeneralAnimationScripts::PrepareSlide(float offset,
                                           void (GeneralAnimationScripts::*opposite)()) {
  engine::GameObject* part = FirstPart();
  if (!part) return;
  speed = kSlideSpeed;
  if (IsInvoking(opposite)) {
    // Going back the way the other slide came, from the point the part has reached, so it neither
    // jumps nor ends up shifted.
    CancelInvoke(opposite);
    std::swap(initPosition.front(), nextPosition.front());
    const float from = initPosition.front().y;
    const float span = nextPosition.front().y - from;
    const float reached = part->transform().localPosition().y;
    // A slide from 600 down to 0 that is turned round at 450 has, after the swap, s = 450 / 600 =
    // 0.75 and a count of about 0.674, from which Smoothstep gives 450 again. A zero span counts
    // as finished, which avoids the division.
    animationCount = InverseSmoothstep(span != 0.0f ? (reached - from) / span : 1.0f);
    return;
  }
  const engine::Vec3 start = part->transform().localPosition();
  initPosition.front() = start;
  nextPosition.front() = {start.x, start.y + offset, start.z};
}

void GeneralAnimationScripts::SlideStep(void (GeneralAnimationScripts::*self)()) {
  CancelInvoke(self);
  engine::GameObject* part = FirstPart();
  if (!part) return;
  const engine::Vec3 start = initPosition.front();
  const engine::Vec3 end = nextPosition.front();
  const float s = Smoothstep(std::clamp(animationCount, 0.0f, 1.0f));
  part->transform().SetLocalPosition({start.x, start.y * (1.0f - s) + end.y * s, start.z});
  animationCount += speed * engine::Time::deltaTime();
  if (animationCount > 1.0f) {
    // PrepareSlide does not reset the count for a fresh slide, so a finished one has to leave it
    // at 0.
    animationCount = 0.0f;
    part->transform().SetLocalPosition(end);
    return;
  }
  Invoke(self, engine::Time::deltaTime());
}
