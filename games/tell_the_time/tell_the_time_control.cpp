/*
 * Lets a clock travel to a new time, asks for it aloud and judges the time the child sets on the
 * wheels. randomTime picks the target, autoClock steps the clock there over several frames, and
 * voiceClockTime then speaks the question. From the unlock on, the move callbacks turn the wheel
 * that updateHitCollider caught, and each release snaps it, refreshes the answer through
 * ReadAnswer and has it read back. checkSolved compares that stored answer with the clock.
 * lockCheck guards the wheels throughout, so they can't be turned while the clock travels.
 */
#include "games/tell_the_time/tell_the_time_control.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/core/time.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "services/input/player_utils.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"

namespace {

constexpr engine::Vec3 kHourHolderTwoWheels{-215.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kMinuteHolderTwoWheels{215.0f, 0.0f, 0.0f};
// With the third holder, which the scene puts at 345, these give three wheels 330 apart.
constexpr engine::Vec3 kHourHolderThreeWheels{-315.0f, 0.0f, 0.0f};
constexpr engine::Vec3 kMinuteHolderThreeWheels{15.0f, 0.0f, 0.0f};

std::int32_t SelectedClockLevel() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  return player ? player->clockLevel : 0;
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* target = object.get()) target->SetActive(active);
}

void SetLocalHeight(engine::GameObject& object, float height) {
  const engine::Vec3 at = object.transform().localPosition();
  object.transform().SetLocalPosition({at.x, height, at.z});
}

}  // namespace

FrameSettings TimeTellControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kAnalyticsName;
  settings.voiceSlot = 1;
  settings.rightEffectSlot = kRightSlot;
  settings.wrongEffectSlot = kWrongSlot;
  settings.praiseSlot = kPraiseSlot;
  settings.retrySlot = kRetrySlot;
  settings.nextQuestionDelay = 1.0f;
  settings.rewardWaitDelay = 1.0f;
  settings.afterRewardDelay = 0.0f;
  settings.hintForm = HintForm::Sliding;
  // The hint comes back after every unlock until the child first touches a wheel.
  settings.firstEndsAtUnlock = false;
  return settings;
}

TimeTellControl::TimeTellControl() : GameFrame(Settings()) {
  // Locked from construction, because the touch callbacks test this flag and must find it set
  // before Start has run.
  lockCheck = true;
}

void TimeTellControl::Start() {
  StartFrame();
  lockCheck = true;
  if (controlCollid) playerSprite = controlCollid->GetComponent<engine::SpriteRenderer>();
  // Must come before FillRandom, as it replaces the hour wheel with a new one of the right kind
  // and would discard a filled one.
  LayOutForMode();
  hourWheel.FillRandom();
  minuteWheel.FillRandom();
  DrawWheel(kHourWheel);
  DrawWheel(kMinuteWheel);
  DrawAmPmWheel();
  DrawClock();
  Invoke(&TimeTellControl::randomTime, kFirstQuestionDelay);
  // Stores what the freshly filled wheels show, so pressing the check button without touching a
  // wheel is judged on the visible answer.
  ReadAnswer();
}

void TimeTellControl::LayOutForMode() {
  const bool threeWheels = clockMode == ClockMode::AMPMNormal;
  SetActive(timetop24, !threeWheels);
  SetActive(timetopAMPM, threeWheels);
  SetActive(ampmScroll, threeWheels);
  if (engine::GameObject* hour = timeLocation[0].get())
    hour->transform().SetLocalPosition(threeWheels ? kHourHolderThreeWheels : kHourHolderTwoWheels);
  if (engine::GameObject* minute = timeLocation[1].get()) {
    minute->transform().SetLocalPosition(threeWheels ? kMinuteHolderThreeWheels
                                                     : kMinuteHolderTwoWheels);
  }
  hourWheel = TimeWheel(clockMode == ClockMode::_24Hour ? TimeWheel::Kind::Hour24
                                                        : TimeWheel::Kind::Hour12);
}

void TimeTellControl::ScheduleNextQuestion(float delay) {
  Invoke(&TimeTellControl::randomTime, delay);
}

void TimeTellControl::randomTime() {
  noon = engine::Random::Range(0, 2) == 1;
  const float minute = ClockFaceModel::NewMinuteAngle(SelectedClockLevel());
  // Moves on 3, 4 or 5 hours from the shown time, so the hour hand visibly travels for each
  // question. The sum may pass 360 degrees.
  const float hour = clock.finalAngle()[ClockFaceModel::kHour] +
                     30.0f * static_cast<float>(engine::Random::Range(3, 6));
  // Cleared before the travel starts, because this mode has no half of the day to ask for.
  if (clockMode == ClockMode::AMPMSimple) noon = false;
  if (clock.StartTravel(ClockFaceModel::MakeTime(minute, hour, noon), noon,
                        TravelWrap::NotLaterIfPm)) {
    if (firstTravel_) firstTravelMinutes_ = clock.count();
    if (engine::AudioSource* tick = Slot(kTickSlot)) tick->Play();
    Invoke(&TimeTellControl::autoClock, kFirstTravelStepDelay);
  }
  // An unlock still pending from earlier speech would otherwise open the wheels while the clock is
  // turning.
  CancelInvoke(&GameFrame::unlockCheck);
  lockCheck = true;
}

void TimeTellControl::autoClock() {
  for (std::int32_t step = StepsThisFrame(); step > 0; --step) {
    if (clock.Step() == ClockFaceModel::StepResult::Ended) {
      firstTravel_ = false;
      DrawClock();
      if (engine::AudioSource* tick = Slot(kTickSlot)) tick->Stop();
      voiceClockTime(clock.finalAngle(), noon, true);
      // Leaves at once, so steps left over in this frame can't push the clock beyond its target.
      return;
    }
  }
  DrawClock();
  Invoke(&TimeTellControl::autoClock, 0.0f);
}

// Spreads the first run by frame time: for 300 minutes and a frame of 0.02 seconds the share is
// 0.008, giving 2.4, rounded up to 3 steps. The minimum of 1 keeps the clock moving even when the
// frame time is zero.
std::int32_t TimeTellControl::StepsThisFrame() const {
  if (!firstTravel_) return 1;
  const float share = engine::Time::deltaTime() / kFirstTravelSeconds;
  return std::max<std::int32_t>(
      1, static_cast<std::int32_t>(std::ceil(static_cast<float>(firstTravelMinutes_) * share)));
}

void TimeTellControl::voiceClockTime(const ClockAngles& angles, bool pm, bool isQuestion) {
  // The simple mode hides the half of the day, so it is never passed on to the speech either.
  const bool spokenPm = clockMode == ClockMode::AMPMSimple ? false : pm;
  const std::string_view mode = ClockModeName(clockMode);
  StopSlots(0, kAudioSlots - 1);
  if (isQuestion) {
    // A question and a read-back differ in wording and in the lock: the question is spoken with
    // input shut, the read-back through the call that unlocks afterwards.
    SpeakLocked(CommonUsed::getAudioList("TimeTell", angles, spokenPm, mode));
    return;
  }
  SpeakThenUnlock(CommonUsed::getAudioList(angles, spokenPm, mode));
}

void TimeTellControl::ReadAnswer() {
  const int hour = hourWheel.Chosen();
  const int minute = minuteWheel.Chosen();
  ansAngle[0] = 6.0f * static_cast<float>(minute);
  const float hourAngle = 30.0f * static_cast<float>(hour);
  // Brings the hour into one turn of the dial: 15 gives 450, then 90, the same angle as 3, and the
  // flag below keeps the two apart. An hour of 12 becomes 0.
  ansAngle[1] = hourAngle >= 360.0f ? hourAngle - 360.0f : hourAngle;
  if (clockMode == ClockMode::_24Hour) ansIsNoon = hour >= 12;
  if (clockMode == ClockMode::AMPMNormal) ansIsNoon = ampmWheel.pm();
  if (clockMode == ClockMode::AMPMSimple) ansIsNoon = false;
}

void TimeTellControl::OnEndDragVoiceClockTime() {
  CancelInvoke(&TimeTellControl::OnEndDragVoiceClockTime);
  voiceClockTime(ClockFaceModel::MakeTime(ansAngle[0], ansAngle[1], ansIsNoon), ansIsNoon, false);
}

void TimeTellControl::checkSolved() {
  // A press that BeginAnswer refuses has no effect, so one answer can't be judged twice.
  if (!BeginAnswer()) return;
  // Silences the tick and the speech in slots 0 to 5 but leaves the effect and feedback slots
  // alone.
  StopSlots(kTickSlot, kLastSlotStoppedByJudging);
  // A read-back still waiting would talk over the verdict and stop its sounds.
  CancelInvoke(&TimeTellControl::OnEndDragVoiceClockTime);
  const ClockAngles& shown = clock.finalAngle();
  // Exact comparison of floats works here because the answer is built from whole multiples of 30
  // and 6. For 4:35 the wheels give 120 and 210, and the clock's floored angles must equal these.
  const bool sameTime = ansAngle[1] == std::floor(shown[ClockFaceModel::kHour]) &&
                        ansAngle[0] == std::floor(shown[ClockFaceModel::kMinute]);
  const bool sameHalf = clockMode == ClockMode::AMPMSimple || ansIsNoon == clock.isNoon();
  if (sameTime && sameHalf) {
    AnswerRight();
    return;
  }
  // The same question stays; the wheels keep the child's answer.
  AnswerWrong(sameTime && !sameHalf);
}

int TimeTellControl::HeldWheel() const {
  const engine::Collider2D* held = hitCollid.get();
  // Relies on the wheels being the first three children of their parent, in the order of
  // kHourWheel, kMinuteWheel and kAmPmWheel.
  return held ? held->gameObject().transform().GetSiblingIndex() : -1;
}

TimeWheel* TimeTellControl::NumberWheel(int index) {
  if (index == kHourWheel) return &hourWheel;
  if (index == kMinuteWheel) return &minuteWheel;
  return nullptr;
}

void TimeTellControl::updateStartMove(engine::Vec2 click) {
  firstClick = click;
}

void TimeTellControl::updateStayMove(engine::Vec2 click) {
  if (!lockCheck) {
    // While the finger is turning a wheel the stored answer is out of date, so it must not be read
    // out.
    CancelInvoke(&TimeTellControl::OnEndDragVoiceClockTime);
    const int held = HeldWheel();
    const float dy = click.y - firstClick.y;
    if (TimeWheel* wheel = NumberWheel(held)) {
      wheel->Drag(dy);
      DrawWheel(held);
    } else if (held == kAmPmWheel) {
      ampmWheel.Drag(dy);
      DrawAmPmWheel();
    }
  }
  // Updated even while locked, so each drag is the movement since the last call: heights 100, 110,
  // 125 give 10 and 15. Without this, the wheel would jump by the whole distance after an unlock.
  firstClick = click;
}

void TimeTellControl::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  // Looked up before hitCollid is cleared below, since afterwards it would give -1.
  const int held = HeldWheel();
  if (!lockCheck && held >= 0) {
    if (TimeWheel* wheel = NumberWheel(held)) {
      wheel->Release();
      DrawWheel(held);
    } else if (held == kAmPmWheel) {
      ampmWheel.Release();
      DrawAmPmWheel();
    }
    // Follows the release, because only the snapped wheel tells which value is chosen.
    ReadAnswer();
    Invoke(&TimeTellControl::OnEndDragVoiceClockTime, kReadBackDelay);
  }
  if (engine::SpriteRenderer* sprite = playerSprite.get()) sprite->SetSprite(nullptr);
  hitCollid = nullptr;
}

void TimeTellControl::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  // The first wheel touched stays held until the finger lifts, even if the finger slides across
  // another one.
  if (!isEnter || lockCheck || hitCollid) return;
  EndHint();
  hitCollid = &collision;
}

void TimeTellControl::updateActiveCollider(engine::Collider2D& /*collision*/, bool /*isEnter*/) {}

// The cells move, not the drum: their heights and the wheel's turn are one unit space, so the
// cell drawn in the middle box is the one a release keeps.
void TimeTellControl::DrawWheel(int index) {
  const TimeWheel* wheel = NumberWheel(index);
  if (!wheel) return;
  for (int cell = 0; cell < TimeWheel::kCells; ++cell) {
    // Both number wheels share one array: cell 2 of the minute wheel is 1 * 5 + 2 = 7. The
    // half-of-the-day wheel has already returned above, so its index can't reach past the end.
    engine::Text* text = ansText[static_cast<std::size_t>(index * TimeWheel::kCells + cell)].get();
    if (!text) continue;
    text->SetText(wheel->Label(cell));
    SetLocalHeight(text->gameObject(), wheel->DrawnHeight(cell));
    text->transform().SetLocalScale({1.0f, wheel->CellScale(cell), 1.0f});
  }
}

void TimeTellControl::DrawAmPmWheel() {
  for (int cell = 0; cell < AmPmWheel::kCells; ++cell) {
    engine::Text* text = ampmText[static_cast<std::size_t>(cell)].get();
    if (!text) continue;
    text->SetText(ampmWheel.Label(cell));
    SetLocalHeight(text->gameObject(), ampmWheel.DrawnHeight(cell));
    // Leaves out the rest lift that DrawnHeight adds, so the chosen cell has offset 0 when at
    // rest. The top cell, turned by -100, has 270 - 100 = 170.
    const float offset = AmPmWheel::RestHeight(cell) + ampmWheel.height();
    text->transform().SetLocalScale({1.0f, TimeWheel::CellScaleAt(offset), 1.0f});
  }
}

void TimeTellControl::DrawClock() {
  ClockFace* face = clockFace.get();
  if (!face) return;
  face->Draw(clock.finalAngle());
  if (engine::SpriteRenderer* night = face->nightRoom.get()) {
    // Switched off entirely when it would be fully transparent.
    night->SetEnabled(ClockFaceModel::NightAlpha(clock.finalAngle()[ClockFaceModel::kDial]) > 0.0f);
  }
}
