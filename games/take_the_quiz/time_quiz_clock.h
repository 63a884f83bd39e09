#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/pointer_handlers.h"
#include "engine/render/sprite_renderer.h"
#include "games/clock/clock_face_model.h"

class TimeQuizControl;

// One of the quiz's clocks: shows a time, reports a tap to the game and plays its own fades.
class TimeQuizClock : public engine::Component, public engine::IPointerClickHandler {
 public:
  static constexpr float kShownScale = 80.0f;
  static constexpr float kAnsweredScale = 150.0f;
  static constexpr float kAnswerStep = 1.0f / 120.0f;
  static constexpr float kFadeStep = 0.05f;
  static constexpr float kTickAlphaStep = 0.3f;
  static constexpr float kStepSeconds = 1.0f / 60.0f;

  // Scene settings. The parts fade together; the face and hands start transparent.
  std::vector<engine::Ref<engine::SpriteRenderer>> parts;
  // [0] the minute hand, [1] the hour hand.
  std::array<engine::Ref<engine::GameObject>, 2> movingHands;
  engine::Ref<TimeQuizControl> timeControl;
  engine::Ref<engine::GameObject> wrongIcon;
  engine::Ref<engine::SpriteRenderer> correctIcon;

  // The time shown: hour 0 to 11 (0 is twelve) and minute 0 to 59.
  std::int32_t hour = 0;
  std::int32_t min = 0;
  engine::Vec3 initPosition;
  // Progress of the right-answer move, the fade-out and the fade-in.
  std::array<float, 3> animationCount{};

  void Start() override;
  void OnPointerClick(const engine::PointerEventData& eventData) override;

  void updateClock(const ClockAngles& finalAngle);
  void isSolved();
  void successAnimation(bool isClock);
  void displayWrong();

  // Steps scheduled by name.
  void isCorrectAnimation();
  void isFadedAnimation();
  void clockFadeIn();

 private:
  void AddAlpha(float delta);
  void SetAlpha(float alpha);
  void SetSortingLayer(const char* layer);
  void SetTickAlpha(float alpha);
};
