#include "games/take_the_quiz/time_quiz_clock.h"

#include <algorithm>
#include <cmath>

#include "games/take_the_quiz/time_quiz_control.h"

namespace {

constexpr const char* kAnsweredLayer = "Low";
constexpr const char* kNormalLayer = "Default";

void Turn(const engine::Ref<engine::GameObject>& hand, float clockwiseDegrees) {
  if (hand) hand->transform().SetLocalEulerZ(-clockwiseDegrees);
}

}  // namespace

void TimeQuizClock::Start() {
  initPosition = transform().localPosition();
  SetTickAlpha(0.0f);
  if (wrongIcon) wrongIcon->SetActive(false);
}

void TimeQuizClock::OnPointerClick(const engine::PointerEventData& /*eventData*/) {
  isSolved();
}

void TimeQuizClock::updateClock(const ClockAngles& finalAngle) {
  hour = static_cast<std::int32_t>(std::floor(finalAngle[ClockFaceModel::kHour] / 30.0f));
  min = static_cast<std::int32_t>(std::floor(finalAngle[ClockFaceModel::kMinute] / 6.0f));
  Turn(movingHands[0], finalAngle[ClockFaceModel::kMinute]);
  Turn(movingHands[1], finalAngle[ClockFaceModel::kHour] + finalAngle[ClockFaceModel::kHourShare]);
}

void TimeQuizClock::isSolved() {
  if (TimeQuizControl* control = timeControl.get()) control->checkSolved(hour, min, *this);
}

void TimeQuizClock::successAnimation(bool isClock) {
  if (isClock) {
    SetSortingLayer(kAnsweredLayer);
    isCorrectAnimation();
  } else {
    isFadedAnimation();
  }
}

void TimeQuizClock::isCorrectAnimation() {
  CancelInvoke(&TimeQuizClock::isCorrectAnimation);
  // Each step covers the share t of what is left, so the move starts slowly and lands at t = 1.
  const float t = std::clamp(animationCount[0], 0.0f, 1.0f);
  engine::Transform& self = transform();
  self.SetLocalPosition(self.localPosition() + (engine::Vec3{} - self.localPosition()) * t);
  const engine::Vec3 scale = self.localScale();
  self.SetLocalScale({scale.x + (kAnsweredScale - scale.x) * t,
                      scale.y + (kAnsweredScale - scale.y) * t, scale.z});
  if (engine::SpriteRenderer* tick = correctIcon.get())
    SetTickAlpha(tick->color().a + kTickAlphaStep);
  animationCount[0] += kAnswerStep;
  if (animationCount[0] < 1.0f) {
    Invoke(&TimeQuizClock::isCorrectAnimation, kStepSeconds);
    return;
  }
  animationCount[0] = 0.0f;
  SetAlpha(0.0f);
  SetSortingLayer(kNormalLayer);
  SetTickAlpha(0.0f);
  if (TimeQuizControl* control = timeControl.get()) control->questionFaded();
}

void TimeQuizClock::isFadedAnimation() {
  CancelInvoke(&TimeQuizClock::isFadedAnimation);
  if (wrongIcon) wrongIcon->SetActive(false);
  AddAlpha(-animationCount[1]);
  animationCount[1] += kFadeStep;
  if (animationCount[1] < 1.0f) {
    Invoke(&TimeQuizClock::isFadedAnimation, kStepSeconds);
    return;
  }
  animationCount[1] = 0.0f;
}

void TimeQuizClock::clockFadeIn() {
  CancelInvoke(&TimeQuizClock::clockFadeIn);
  transform().SetLocalPosition(initPosition);
  transform().SetLocalScale({kShownScale, kShownScale, 1});
  AddAlpha(animationCount[2]);
  animationCount[2] += kFadeStep;
  if (animationCount[2] < 1.0f) {
    Invoke(&TimeQuizClock::clockFadeIn, kStepSeconds);
    return;
  }
  animationCount[2] = 0.0f;
}

void TimeQuizClock::displayWrong() {
  if (wrongIcon) wrongIcon->SetActive(true);
}

void TimeQuizClock::AddAlpha(float delta) {
  for (const engine::Ref<engine::SpriteRenderer>& part : parts) {
    if (engine::SpriteRenderer* renderer = part.get()) {
      engine::Color color = renderer->color();
      // Twenty fade steps add up to 9.5: the alpha is held in [0, 1] as the renderer would.
      color.a = std::clamp(color.a + delta, 0.0f, 1.0f);
      renderer->SetColor(color);
    }
  }
}

void TimeQuizClock::SetAlpha(float alpha) {
  for (const engine::Ref<engine::SpriteRenderer>& part : parts) {
    if (engine::SpriteRenderer* renderer = part.get()) {
      engine::Color color = renderer->color();
      color.a = alpha;
      renderer->SetColor(color);
    }
  }
}

void TimeQuizClock::SetSortingLayer(const char* layer) {
  for (const engine::Ref<engine::SpriteRenderer>& part : parts) {
    if (engine::SpriteRenderer* renderer = part.get()) renderer->SetSortingLayerName(layer);
  }
  if (engine::SpriteRenderer* tick = correctIcon.get()) tick->SetSortingLayerName(layer);
}

void TimeQuizClock::SetTickAlpha(float alpha) {
  if (engine::SpriteRenderer* tick = correctIcon.get()) {
    engine::Color color = tick->color();
    color.a = std::clamp(alpha, 0.0f, 1.0f);
    tick->SetColor(color);
  }
}
