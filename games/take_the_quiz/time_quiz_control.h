#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/game_frame.h"

namespace engine {
class Text;
}
class TimeQuizClock;

// "Take the quiz": several clocks show different times, one of them is spoken and written, and
// the child taps the clock that shows it.
class TimeQuizControl : public GameFrame {
 public:
  static constexpr const char* kAnalyticsName = "Time_Quiz";
  // Audio slots; the spoken clips take 0 and up.
  static constexpr int kRightSlot = 6;
  static constexpr int kWrongSlot = 7;
  static constexpr int kPraiseSlot = 8;
  static constexpr int kRetrySlot = 9;
  static constexpr int kAudioSlots = 10;
  static constexpr float kFirstQuestionDelay = 1.0f;
  static constexpr float kClockFadeInDelay = 0.1f;
  static constexpr float kTextFadeStep = 0.05f;
  static constexpr float kStepSeconds = 1.0f / 60.0f;


  // Scene settings.
  std::vector<engine::Ref<TimeQuizClock>> clocks;
  // The instruction and the caption of the asked time.
  engine::Ref<engine::Text> display1;
  engine::Ref<engine::Text> display;
  // Where the hint hand rests against the asked clock.
  engine::Vec3 hintOffset;

  // This question's time codes, hour * 100 + minute index, in clock order.
  std::vector<std::int32_t> times;
  // The asked time: hour 0 to 11 (0 is twelve) and minute 0 to 59.
  std::int32_t ansHour = 0;
  std::int32_t ansMin = 0;
  // A tap has been judged in this question already.
  bool sameQuastion = false;
  // Progress of the texts' fade-in.
  float textFade = 0.0f;

  TimeQuizControl();

  void Start() override;
  std::int32_t& CompleteCount() override { return CompleteCountOf<TimeQuizControl>(); }

  // Steps scheduled by name.
  void startQuestion();
  void questionFadeIn();

  void randomTime(TimeQuizClock& clock);
  void updateClockTime(const ClockAngles& finalAngle);
  // A tap on `success`, which shows hour:min.
  void checkSolved(std::int32_t hour, std::int32_t min, TimeQuizClock& success);
  // The right clock's animation has ended: the texts go and the next question may come.
  void questionFaded();

  // The minute hand's degrees per minute index at a level (0 on the hour ... 4 any minute).
  static float MinuteStep(std::int32_t clockLevel);
  // How many minute indices a level has.
  static std::int32_t MinuteChoices(std::int32_t clockLevel);
  // Spanish names one o'clock in the singular: "la una", "la una menos cuarto"; "las doce y
  // treinta y un minutos" is not.
  static bool SingularInSpanish(std::int32_t hour, std::int32_t minute);

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  static ClockAngles Angles(std::int32_t timeCode, std::int32_t clockLevel);
  void SetTextAlpha(float alpha);

  std::int32_t clockLevel_ = 0;
  // Set from a right answer until the right clock's animation ends; a next question asked for
  // meanwhile waits for it, so a slow frame rate cannot fade the new texts away.
  bool answerShowing_ = false;
  std::optional<float> nextQuestionDelay_;
};
