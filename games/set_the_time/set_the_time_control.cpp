#include "games/set_the_time/set_the_time_control.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "services/input/player_utils.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/math.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/clock/clock_time_text.h"
#include "services/spoken_time/common_used.h"

namespace {

constexpr const char* kQuestionKey = "timegame_settime_question";
constexpr const char* kPluralQuestionKey = "timegame_settime_question_p";
constexpr float kOneOClock = 30.0f;
// In clock units: the minute hand's tip (every skin's lies within a few hundredths of this) and
// the hint hand's fingertip above the picture's centre.
constexpr float kMinuteTipRadius = 1.8f;
constexpr float kHintFingertip = 0.47f;

void SetText(const engine::Ref<engine::Text>& text, std::string value) {
  if (engine::Text* target = text.get()) target->SetText(std::move(value));
}

bool Spanish() {
  return CommonUsed::getLanguage() == "es";
}

std::int32_t SelectedClockLevel() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  return player ? player->clockLevel : 0;
}

}  // namespace


FrameSettings SetTheTimeControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kAnalyticsName;
  settings.voiceSlot = 1;
  settings.rightEffectSlot = kRightSlot;
  settings.wrongEffectSlot = kWrongSlot;
  settings.praiseSlot = kPraiseSlot;
  settings.retrySlot = kRetrySlot;
  settings.nextQuestionDelay = 1.5f;
  settings.rewardWaitDelay = 0.0f;
  settings.afterRewardDelay = 0.5f;
  settings.hintForm = HintForm::Blinking;
  settings.firstEndsAtUnlock = true;
  return settings;
}

SetTheTimeControl::SetTheTimeControl() : GameFrame(Settings()) {}

void SetTheTimeControl::Start() {
  StartFrame();
  // Nothing may be judged before the first question has been asked.
  lockCheck = true;
  drag.TakeFinger(controlCollid.get());
  drag.dragTick = Slot(kDragTickSlot);
  if (clockMode == ClockMode::AMPMSimple || clockMode == ClockMode::_24Hour) SetText(ampmTxt, "");
  SetText(onTheClockTxt, Spanish() ? kSpanishOnTheClock : "");
  DrawClock();
  Invoke(&SetTheTimeControl::randomTime, kFirstQuestionDelay);
}

void SetTheTimeControl::ScheduleNextQuestion(float delay) {
  Invoke(&SetTheTimeControl::randomTime, delay);
}

void SetTheTimeControl::randomTime() {
  CancelInvoke(&GameFrame::unlockCheck);
  isNextQuest = true;
  lockCheck = true;
  StopSlots(kRightSlot, kWrongSlot);
  randomClock();
  MakeTarget();
  ShowTarget();
  ShowInstruction();
  voiceClockTime(target, noon, true);
}

void SetTheTimeControl::randomClock() {
  if (clock.isAnimating()) return;
  const int hours = engine::Random::Range(1, 5);
  const int minutes = engine::Random::Range(0, 60);
  clock.SetCount(60 * hours + minutes);
  if (engine::AudioSource* tick = Slot(kSpinTickSlot)) tick->Play();
  Invoke(&SetTheTimeControl::autoClock, kFirstSpinStepDelay);
}

void SetTheTimeControl::autoClock() {
  if (clock.Step() == ClockFaceModel::StepResult::Ended) {
    if (engine::AudioSource* tick = Slot(kSpinTickSlot)) tick->Stop();
    return;
  }
  DrawClock();
  Invoke(&SetTheTimeControl::autoClock, 0.0f);
}

void SetTheTimeControl::MakeTarget() {
  noon = engine::Random::Range(0, 2) == 1;
  const float minute = ClockFaceModel::NewMinuteAngle(SelectedClockLevel());
  const float wholeHour = 30.0f * static_cast<float>(engine::Random::Range(0, 12));
  if (clockMode == ClockMode::AMPMSimple) noon = false;
  target = ClockFaceModel::MakeTime(minute, wholeHour, noon);
  hour = std::floor(target[ClockFaceModel::kHour]);
  min = std::floor(target[ClockFaceModel::kMinute]);
}

void SetTheTimeControl::ShowTarget() {
  SetText(display, ClockTimeText::HourText(target, noon, clockMode) + ":" +
                       ClockTimeText::MinuteText(target));
  if (clockMode == ClockMode::AMPMNormal)
    SetText(ampmTxt, ClockTimeText::AmPmText(noon, clockMode));
}

void SetTheTimeControl::ShowInstruction() {
  // Spanish says "la una" but "las dos", "las tres", ...
  const bool plural = Spanish() && hour != kOneOClock;
  SetText(setTimeTo, LanguageSetting::getTranslate(plural ? kPluralQuestionKey : kQuestionKey));
}

void SetTheTimeControl::voiceClockTime(const ClockAngles& angles, bool pm, bool isQuestion) {
  const bool spokenPm = clockMode == ClockMode::AMPMSimple ? false : pm;
  const std::string_view mode = ClockModeName(clockMode);
  if (!isQuestion) {
    SpeakThenUnlock(CommonUsed::getAudioList(angles, spokenPm, mode));
    return;
  }
  engine::Log::Info("hour : " + std::to_string(static_cast<int>(hour)));
  const char* phrase = hour == kOneOClock && Spanish() ? "TimeSet2" : "TimeSet";
  SpeakLocked(CommonUsed::getAudioList(phrase, angles, spokenPm, mode));
}

void SetTheTimeControl::checkSolved() {
  if (!BeginAnswer()) return;
  isNextQuest = false;
  StopSlots(kSpinTickSlot, kLastSlotStoppedByJudging);
  const ClockAngles& shown = clock.finalAngle();
  const bool sameTime = std::floor(shown[ClockFaceModel::kHour]) == hour &&
                        std::floor(shown[ClockFaceModel::kMinute]) == min;
  const bool sameHalf = clockMode == ClockMode::AMPMSimple || clock.isNoon() == noon;
  if (sameTime && sameHalf) {
    AnswerRight();
    return;
  }
  // The same question stays open.
  isNextQuest = true;
  AnswerWrong(sameTime && !sameHalf);
}

bool SetTheTimeControl::MayMoveHands() const {
  return !lockCheck && !clock.isAnimating() && isNextQuest;
}

void SetTheTimeControl::updateStartMove(engine::Vec2 click) {
  if (MayMoveHands() && !drag.isMoving) drag.Take(clock, click);
}

void SetTheTimeControl::updateStayMove(engine::Vec2 click) {
  if (drag.Move(clock, click, MayMoveHands())) DrawClock();
}

void SetTheTimeControl::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  if (drag.Release(clock, lockCheck)) voiceClockTime(clock.finalAngle(), clock.isNoon(), false);
}

void SetTheTimeControl::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  if (!isEnter || !drag.Hold(collision, lockCheck)) return;
  StopVoice();
  EndHint();
}

void SetTheTimeControl::updateActiveCollider(engine::Collider2D& /*collision*/, bool /*isEnter*/) {}

// The first hint shows the child where to start: at the minute hand's tip, finger inwards.
void SetTheTimeControl::PlaceHintAtMinuteTip() {
  engine::GameObject* hint = hintHand.get();
  if (!hint) return;
  const float minute = clock.finalAngle()[ClockFaceModel::kMinute];
  const float radians = minute * engine::kDegToRad;
  const float reach = kMinuteTipRadius + kHintFingertip;
  hint->transform().SetLocalPosition({reach * std::sin(radians), reach * std::cos(radians), 0});
  hint->transform().SetLocalEulerZ(180.0f - minute);
}

void SetTheTimeControl::DrawClock() {
  ClockFace* face = clockFace.get();
  if (!face) return;
  face->Draw(clock.finalAngle());
  PlaceHintAtMinuteTip();
  // A clear overlay would still cost a full-screen blend in the software renderer.
  if (engine::SpriteRenderer* night = face->nightRoom.get()) {
    night->SetEnabled(ClockFaceModel::NightAlpha(clock.finalAngle()[ClockFaceModel::kDial]) > 0.0f);
  }
}
