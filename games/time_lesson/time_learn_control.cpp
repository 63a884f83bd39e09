#include "games/time_lesson/time_learn_control.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "services/input/player_utils.h"
#include "services/spoken_time/common_used.h"

namespace {

constexpr int kDotBehind = 1;
constexpr int kDotInFront = 3;

// The example times, as hour-hand angle and minute-hand angle.
constexpr float k3 = 90.0f;
constexpr float k8 = 240.0f;
constexpr float k11 = 330.0f;

void SetAlpha(const engine::Ref<engine::SpriteRenderer>& sprite, float alpha) {
  if (engine::SpriteRenderer* target = sprite.get()) {
    engine::Color color = target->color();
    color.a = alpha;
    target->SetColor(color);
  }
}

}  // namespace

FrameSettings TimeLearnControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kAnalyticsName;
  settings.voiceSlot = 1;
  return settings;
}

TimeLearnControl::TimeLearnControl() : GameFrame(Settings()) {
  lockCheck = true;
}

void TimeLearnControl::Start() {
  StartFrame();
  // The lesson speaks the plain twelve-hour clock whatever the child's mode.
  clockMode = ClockMode::AMPMSimple;
  FindCrossSceneSource();
  if (controlCollid) {
    playerSprite = controlCollid->GetComponent<engine::SpriteRenderer>();
    playerCollid = controlCollid->GetComponent<engine::CircleCollider2D>();
  }
  if (engine::GameObject* clockObject = gameObject().FindChild("Clock")) {
    Clock = clockObject;
    clockObject->SetActive(true);
    if (clockObject->childCount() >= 2) {
      ColorFade = {clockObject->GetChild(0)->GetComponent<engine::SpriteRenderer>(),
                   clockObject->GetChild(1)->GetComponent<engine::SpriteRenderer>()};
      movingHands = {clockObject->GetChild(1), clockObject->GetChild(0)};
    }
  }
  pageLayer.clear();
  for (const engine::Ref<engine::GameObject>& dot : pageNo)
    pageLayer.push_back(dot ? dot->GetComponent<engine::SpriteRenderer>() : nullptr);
  lockCheck = false;
  ShowClock();
}

// The page dots click on the app root's cross-scene source, as every button does.
void TimeLearnControl::FindCrossSceneSource() {
  engine::GameObject* root = engine::GameObject::Find("CentralControl");
  engine::GameObject* audio = root ? root->FindChild("CentralBGM/CrossSceneAudio") : nullptr;
  if (!audio) return;
  source = audio->GetComponent<engine::AudioSource>();
  if (source) source->clip = bttnSound;
}

void TimeLearnControl::ShowClock() {
  CancelInvoke();
  clock.SetTime(ClockAngles{}, noon);
  DrawHands();
}

void TimeLearnControl::DrawHands() {
  const ClockAngles& shown = clock.finalAngle();
  if (engine::GameObject* minute = movingHands[0].get())
    minute->transform().SetLocalEulerZ(-shown[ClockFaceModel::kMinute]);
  if (engine::GameObject* hour = movingHands[1].get())
    hour->transform().SetLocalEulerZ(
        -(shown[ClockFaceModel::kHour] + shown[ClockFaceModel::kHourShare]));
}

// Nothing is asked in the lesson, so no question ever follows.
void TimeLearnControl::ScheduleNextQuestion(float /*delay*/) {}

void TimeLearnControl::nextPage() {
  if (pageCount + 1 < static_cast<std::int32_t>(page.size())) GoToPage(pageCount + 1);
}

void TimeLearnControl::previousPage() {
  if (pageCount > 0) GoToPage(pageCount - 1);
}

void TimeLearnControl::GoToPage(std::int32_t next) {
  if (next < 0 || next >= static_cast<std::int32_t>(page.size())) return;
  if (engine::GameObject* current = page[static_cast<std::size_t>(pageCount)].get())
    current->SetActive(false);
  SetDotOrder(pageCount, kDotBehind);
  pageCount = next;
  if (engine::GameObject* shown = page[static_cast<std::size_t>(pageCount)].get())
    shown->SetActive(true);
  SetDotOrder(pageCount, kDotInFront);
  pageChanges();
}

void TimeLearnControl::SetDotOrder(std::int32_t index, int order) {
  if (index < 0 || index >= static_cast<std::int32_t>(pageLayer.size())) return;
  if (engine::SpriteRenderer* dot = pageLayer[static_cast<std::size_t>(index)].get())
    dot->SetSortingOrder(order);
}

void TimeLearnControl::pageChanges() {
  if (pageCount <= kLastLaidOutPage) {
    if (engine::GameObject* clockObject = Clock.get())
      clockObject->SetActive((kClockPages >> pageCount) & 1u);
  }
  const float alpha = pageCount == kFadedPage ? kFaded : 1.0f;
  SetHandAlphas(alpha, alpha);
}

void TimeLearnControl::SetHandAlphas(float hour, float minute) {
  SetAlpha(ColorFade[0], hour);
  SetAlpha(ColorFade[1], minute);
}

void TimeLearnControl::buttonHour() {
  if (lockCheck) return;
  lockCheck = true;
  moveHour(60);
}

void TimeLearnControl::buttonQuater() {
  if (lockCheck) return;
  lockCheck = true;
  moveHour(15);
}

void TimeLearnControl::buttonHalf() {
  if (lockCheck) return;
  lockCheck = true;
  moveHour(30);
}

void TimeLearnControl::buttonReadTime1() {
  clockRotate(k3, 150.0f);
}
void TimeLearnControl::buttonReadTime2() {
  clockRotate(k8, 252.0f);
}
void TimeLearnControl::buttonReadTime3() {
  clockRotate(k11, 330.0f);
}
void TimeLearnControl::buttonPastTime1() {
  clockRotate(k3, 90.0f);
}
void TimeLearnControl::buttonPastTime2() {
  clockRotate(k3, 180.0f);
}
void TimeLearnControl::buttonPastTime3() {
  clockRotate(k3, 270.0f);
}

void TimeLearnControl::clockRotate(float hour, float min) {
  if (lockCheck) return;
  lockCheck = true;
  nextFinalAngle[ClockFaceModel::kMinute] = min;
  nextFinalAngle[ClockFaceModel::kHour] = hour;
  moveHour(
      ClockFaceModel::TravelCount(clock.finalAngle(), nextFinalAngle, false, TravelWrap::NotLater));
}

void TimeLearnControl::moveHour(std::int32_t minutes) {
  clock.SetCount(minutes);
  Invoke(&TimeLearnControl::autoClock, 0.0f);
}

void TimeLearnControl::autoClock() {
  if (clock.Step() == ClockFaceModel::StepResult::Moved) {
    DrawHands();
    Invoke(&TimeLearnControl::autoClock, 0.0f);
    return;
  }
  noon = false;
  lockCheck = false;
  voiceClockTime(clock.finalAngle(), false);
}

void TimeLearnControl::voiceClockTime(const ClockAngles& angles, bool /*pm*/,
                                      const std::string& phrase) {
  StopSlots(0, static_cast<int>(audioSource.size()) - 1);
  const std::string_view mode = ClockModeName(clockMode);
  // The lesson never speaks the half of the day.
  PlayBackToBack(phrase.empty() ? CommonUsed::getAudioList(angles, false, mode)
                                : CommonUsed::getAudioList(phrase, angles, false, mode));
}

void TimeLearnControl::hourHandFade() {
  noon = false;
  voiceClockTime(clock.finalAngle(), false, "HourHand");
  SetHandAlphas(1.0f, kFaded);
}

void TimeLearnControl::minuteHandFade() {
  noon = false;
  voiceClockTime(clock.finalAngle(), false, "MinuteHand");
  SetHandAlphas(kFaded, 1.0f);
}

void TimeLearnControl::updateStartMove(engine::Vec2 /*click*/) {}

void TimeLearnControl::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  if (isEnter && !animationLock && !hitCollid) hitCollid = &collision;
}

void TimeLearnControl::updateStayMove(engine::Vec2 /*click*/) {
  // A touch that began beside the dots must not take one by sliding over it.
  if (!hitCollid && playerCollid) playerCollid->SetEnabled(false);
}

void TimeLearnControl::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  if (!animationLock && hitCollid) {
    if (engine::AudioSource* click = source.get(); click && bttnSound)
      click->PlayOneShot(bttnSound);
    const std::string& held = hitCollid->gameObject().name();
    for (const engine::Ref<engine::GameObject>& dot : pageNo) {
      if (dot && dot->name() == held) GoToPage(dot->transform().GetSiblingIndex());
    }
  }
  if (engine::SpriteRenderer* sprite = playerSprite.get()) sprite->SetSprite(nullptr);
  hitCollid = nullptr;
}

void TimeLearnControl::updateActiveCollider(engine::Collider2D& /*collision*/, bool /*isEnter*/) {}
