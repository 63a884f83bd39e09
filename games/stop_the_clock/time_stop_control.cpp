#include "games/stop_the_clock/time_stop_control.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/random.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "services/language/language_setting.h"
#include "services/spoken_time/common_used.h"

namespace {

constexpr const char* kQuestionKey = "timegame_stoptime_question";
constexpr const char* kPluralQuestionKey = "timegame_stoptime_question_p";
constexpr const char* kRuleKey = "StopTime";
constexpr float kOneOClock = 30.0f;
// German closes the sentence after the time: "Halte die Uhr um 03:45 an".
constexpr const char* kGermanClosing = " an";
constexpr engine::Color kChosenButton{120.0f / 255.0f, 1.0f, 90.0f / 255.0f, 1.0f};
constexpr engine::Color kOtherLabel{97.0f / 255.0f, 73.0f / 255.0f, 87.0f / 255.0f, 1.0f};

void ShowNumber(const engine::Ref<engine::Text>& text, std::int32_t value) {
  if (engine::Text* target = text.get()) target->SetText(std::to_string(value));
}

}  // namespace


FrameSettings TimeStopControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kAnalyticsName;
  settings.voiceSlot = 0;
  settings.rightEffectSlot = kRightSlot;
  settings.wrongEffectSlot = kWrongSlot;
  settings.praiseSlot = kPraiseSlot;
  settings.retrySlot = kRetrySlot;
  settings.nextQuestionDelay = kNextQuestionDelay;
  settings.rewardWaitDelay = 0.0f;
  settings.afterRewardDelay = 0.0f;
  return settings;
}

TimeStopControl::TimeStopControl() : GameFrame(Settings()) {}

float TimeStopControl::SpeedOf(std::int32_t index) {
  return std::pow(kSpeedRatio, static_cast<float>(index));
}

void TimeStopControl::Start() {
  StartFrame();
  // The game has no hint hand; the tap panel waits for the child.
  isFirst = false;
  lockCheck = true;
  SetSpeed(selectedSpeed);
  DrawClock();
}

void TimeStopControl::SetSpeed(std::int32_t index) {
  if (index < 0 || index >= static_cast<std::int32_t>(speedButtons.size())) return;
  const auto at = static_cast<std::size_t>(index);
  if (engine::Image* before = speedSprite.get()) before->SetColor(engine::Color::White());
  speedSprite = speedButtons[at];
  if (engine::Image* chosen = speedSprite.get()) chosen->SetColor(kChosenButton);
  if (engine::Text* before = speedText.get()) before->SetColor(kOtherLabel);
  speedText = at < speedLabels.size() ? speedLabels[at] : engine::Ref<engine::Text>();
  if (engine::Text* chosen = speedText.get()) chosen->SetColor(engine::Color::Black());
  // A running clock takes the new delay from its next step on.
  clockSpeed = SpeedOf(index);
}

void TimeStopControl::startGame() {
  if (tapToStartScene) tapToStartScene->SetActive(false);
  randomTime();
}

ClockAngles TimeStopControl::TargetAfter(const ClockAngles& start, bool startPm,
                                         std::int32_t minutes, bool& targetPm) {
  float minute = start[ClockFaceModel::kMinute] + 6.0f * static_cast<float>(minutes);
  float wholeHour = start[ClockFaceModel::kHour] + 30.0f * std::floor(minute / 360.0f);
  // The run passes twelve: the other half of the day.
  targetPm = wholeHour >= 360.0f ? !startPm : startPm;
  minute = std::fmod(minute, 360.0f);
  wholeHour = std::fmod(wholeHour, 360.0f);
  return ClockFaceModel::MakeTime(minute, wholeHour, targetPm);
}

std::string TimeStopControl::Digits(const ClockAngles& target) {
  int hourNumber = static_cast<int>(std::floor(target[ClockFaceModel::kHour] / 30.0f));
  if (hourNumber == 0) hourNumber = 12;
  const int minute = static_cast<int>(target[ClockFaceModel::kMinute] / 6.0f);
  char digits[8];
  std::snprintf(digits, sizeof digits, "%02d:%02d", hourNumber, minute);
  return digits;
}

void TimeStopControl::randomTime() {
  lockCheck = true;
  const bool startPm = engine::Random::Range(0, 2) == 1;
  const float startMinute = 6.0f * static_cast<float>(engine::Random::Range(0, 60));
  const float startHour = 30.0f * static_cast<float>(engine::Random::Range(0, 12));
  const std::int32_t runLength = engine::Random::Range(kShortestRun, kLongestRun + 1);
  const ClockAngles start = ClockFaceModel::MakeTime(startMinute, startHour, startPm);
  updateClock(start, runLength, startPm);

  const ClockAngles target = TargetAfter(start, startPm, runLength, noon);
  hour = std::floor(target[ClockFaceModel::kHour]);
  min = std::floor(target[ClockFaceModel::kMinute]);
  const bool spanish = CommonUsed::getLanguage() == "es";
  if (engine::Text* text = display.get())
    text->SetText(Digits(target) + (CommonUsed::getLanguage() == "de" ? kGermanClosing : ""));
  // Spanish says "a la una" but "a las dos", "a las tres", ...
  const bool plural = spanish && hour != kOneOClock;
  if (engine::Text* text = stopTheClockAt.get())
    text->SetText(LanguageSetting::getTranslate(plural ? kPluralQuestionKey : kQuestionKey));
  voiceClockTime(target);
}

void TimeStopControl::updateClock(const ClockAngles& start, std::int32_t runLength, bool pm) {
  CancelInvoke();
  clock.SetTime(start, pm);
  clock.SetCount(runLength + kMinutesPastTarget);
  DrawClock();
}

void TimeStopControl::voiceClockTime(const ClockAngles& target) {
  StopSlots(0, kAudioSlots - 1);
  isReading = true;
  stopPending = false;
  const bool spanishOne = hour == kOneOClock && CommonUsed::getLanguage() == "es";
  const TimeAudio audio =
      CommonUsed::getAudioList(spanishOne ? "TimeStop2" : "TimeStop", target, false, kRuleKey);
  Invoke(&TimeStopControl::startRun, PlayBackToBack(audio));
}

void TimeStopControl::startRun() {
  // The first minute moves as the voice ends, before the child can press.
  isReading = false;
  autoClock();
  lockCheck = false;
  // A child who pressed while the target was read is judged now rather than ignored.
  if (stopPending) {
    stopPending = false;
    checkSolved();
  }
}

void TimeStopControl::autoClock() {
  if (clock.Step() == ClockFaceModel::StepResult::Ended) {
    checkSolved();
    return;
  }
  if (engine::AudioSource* tick = Slot(kTickSlot)) {
    tick->Stop();
    tick->Play();
  }
  DrawClock();
  Invoke(&TimeStopControl::autoClock, clockSpeed);
}

void TimeStopControl::checkSolved() {
  if (lockCheck) {
    if (isReading) stopPending = true;
    return;
  }
  lockCheck = true;
  CancelInvoke();
  StopSlots(0, kAudioSlots - 1);
  if (isSolved(hour, min, noon)) {
    AnswerRight();
  } else {
    AnswerWrongStop();
  }
}

bool TimeStopControl::isSolved(float targetHour, float targetMin, bool targetNoon) const {
  const ClockAngles& shown = clock.finalAngle();
  return targetHour == std::floor(shown[ClockFaceModel::kHour]) &&
         targetMin == std::floor(shown[ClockFaceModel::kMinute]) && targetNoon == clock.isNoon();
}

void TimeStopControl::AnswerWrongStop() {
  PlayEffect(kWrongSlot);
  const float retryLength = PlayOnSlot(kRetrySlot, CommonUsed::feedbackClip("Negative"));
  ShowNumber(wrong, ++wrongs);
  Invoke(&TimeStopControl::spamPrevention, retryLength);
}

void TimeStopControl::ScheduleNextQuestion(float delay) {
  Invoke(&TimeStopControl::spamPrevention, delay);
}

void TimeStopControl::spamPrevention() {
  if (tapToStartScene) tapToStartScene->SetActive(true);
}

void TimeStopControl::DrawClock() {
  if (ClockFace* face = clockFace.get()) face->DrawHands(clock.finalAngle());
}
