#include "games/explore_the_clock/time_explore_control.h"

#include <string>
#include <string_view>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_face.h"
#include "games/clock/clock_time_text.h"
#include "services/input/player_utils.h"
#include "services/spoken_time/common_used.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* target = object.get()) target->SetActive(active);
}

void SetCharacter(const engine::Ref<engine::Text>& text, const std::string& from, std::size_t at) {
  if (engine::Text* target = text.get(); target && at < from.size())
    target->SetText(std::string(1, from[at]));
}

}  // namespace

FrameSettings TimeExploreControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kAnalyticsName;
  settings.voiceSlot = 1;
  return settings;
}

TimeExploreControl::TimeExploreControl() : GameFrame(Settings()) {}

void TimeExploreControl::Start() {
  StartFrame();
  drag.TakeFinger(controlCollid.get());
  drag.dragTick = Slot(kDragTickSlot);
  const bool withHalves = clockMode == ClockMode::AMPMNormal;
  SetActive(clock_24, !withHalves);
  SetActive(clock_AMPM, withHalves);
  WriteDigitalTime(clock.finalAngle(), clock.isNoon());
  DrawClock();
  Invoke(&TimeExploreControl::randomTime, kOpeningDelay);
}

// Nothing is asked here, so no question ever follows.
void TimeExploreControl::ScheduleNextQuestion(float /*delay*/) {}

void TimeExploreControl::randomTime() {
  noon = false;
  const float minute = 6.0f * static_cast<float>(engine::Random::Range(0, 60));
  const float hour = 30.0f * static_cast<float>(engine::Random::Range(0, 6));
  const ClockAngles target = ClockFaceModel::MakeTime(minute, hour, noon);
  // The digits tell the time the hands are on their way to.
  WriteDigitalTime(target, noon);
  if (!clock.StartTravel(target, noon, TravelWrap::NotEarlierIfPm)) return;
  if (engine::AudioSource* tick = Slot(kTickSlot)) tick->Play();
  Invoke(&TimeExploreControl::autoClock, 0.0f);
}

void TimeExploreControl::autoClock() {
  if (clock.Step() == ClockFaceModel::StepResult::Ended) {
    if (engine::AudioSource* tick = Slot(kTickSlot)) tick->Stop();
    voiceClockTime(clock.finalAngle(), noon);
    return;
  }
  DrawClock();
  Invoke(&TimeExploreControl::autoClock, kTravelStepDelay);
}

void TimeExploreControl::voiceClockTime(const ClockAngles& angles, bool pm) {
  const bool spokenPm = clockMode == ClockMode::AMPMSimple ? false : pm;
  PlayBackToBack(CommonUsed::getAudioList(angles, spokenPm, ClockModeName(clockMode)));
}

void TimeExploreControl::WriteDigitalTime(const ClockAngles& angles, bool pm) {
  const std::string hour = ClockTimeText::HourText(angles, pm, clockMode);
  const std::string minute = ClockTimeText::MinuteText(angles);
  if (clockMode == ClockMode::AMPMNormal) {
    SetActive(PM, pm);
    SetActive(AM, !pm);
  }
  SetCharacter(display, hour, 0);
  SetCharacter(display1, hour, 1);
  SetCharacter(display2, minute, 0);
  SetCharacter(display3, minute, 1);
}

void TimeExploreControl::updateStartMove(engine::Vec2 click) {
  if (!clock.isAnimating() && !drag.isMoving) drag.Take(clock, click);
}

void TimeExploreControl::updateStayMove(engine::Vec2 click) {
  if (!drag.Move(clock, click, !clock.isAnimating())) return;
  DrawClock();
  WriteDigitalTime(clock.finalAngle(), clock.isNoon());
}

void TimeExploreControl::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  if (drag.Release(clock, false)) voiceClockTime(clock.finalAngle(), clock.isNoon());
}

void TimeExploreControl::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  if (isEnter && drag.Hold(collision, false)) StopVoice();
}

void TimeExploreControl::updateActiveCollider(engine::Collider2D& /*collision*/, bool /*isEnter*/) {
}

void TimeExploreControl::DrawClock() {
  ClockFace* face = clockFace.get();
  if (!face) return;
  face->Draw(clock.finalAngle());
  // A clear overlay would still cost a full-screen blend in the software renderer.
  if (engine::SpriteRenderer* night = face->nightRoom.get())
    night->SetEnabled(ClockFaceModel::NightAlpha(clock.finalAngle()[ClockFaceModel::kDial]) > 0.0f);
}
