#include "games/match_the_clock/digital_to_analog_control.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/clock/clock_time_text.h"
#include "games/match_the_clock/blink_effect.h"
#include "services/shell/game_shell.h"
#include "services/input/player_utils.h"
#include "services/player/game_user_manager.h"

namespace {

constexpr int kFingerDigitalCopies = 0;
constexpr int kFingerAnalogCopies = 1;
constexpr int kMinuteHand = 0;
constexpr int kHourHand = 1;

std::int32_t SelectedClockLevel() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  return player ? player->clockLevel : 0;
}

engine::GameObject* Child(const engine::Ref<engine::GameObject>& parent, int index) {
  engine::GameObject* object = parent.get();
  if (!object || index < 0 || index >= object->childCount()) return nullptr;
  return object->GetChild(index);
}

engine::Text* DigitText(const engine::GameObject& design, int index) {
  if (index >= design.childCount()) return nullptr;
  return design.GetChild(index)->GetComponent<engine::Text>();
}

void SetText(engine::GameObject& design, int index, std::string text) {
  if (engine::Text* digit = DigitText(design, index)) digit->SetText(std::move(text));
}

void CopyLook(const engine::GameObject& from, engine::GameObject& to, bool digital) {
  if (digital) {
    for (int i = 0; i <= DigitalToAnalogControl::kAmPmText; ++i) {
      const engine::Text* source = DigitText(from, i);
      if (source) SetText(to, i, source->text());
    }
    return;
  }
  for (int hand : {kMinuteHand, kHourHand}) {
    if (hand >= from.childCount() || hand >= to.childCount()) continue;
    to.GetChild(hand)->transform().SetLocalEulerZ(from.GetChild(hand)->transform().localEulerZ());
  }
}

void DrawHand(const engine::Ref<engine::GameObject>& hand, float clockwiseDegrees) {
  if (engine::GameObject* object = hand.get())
    object->transform().SetLocalEulerZ(-clockwiseDegrees);
}

// Draws one design index out of the pool and takes it out.
std::int32_t DrawFrom(std::vector<std::int32_t>& pool) {
  const int at = engine::Random::Range(0, static_cast<int>(pool.size()));
  const std::int32_t drawn = pool[static_cast<std::size_t>(at)];
  pool.erase(pool.begin() + at);
  return drawn;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace


FrameSettings DigitalToAnalogControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kDigitalToAnalogName;
  // The blink effect is the right answer's feedback; there is no praise or score slot.
  settings.rightEffectSlot = -1;
  settings.praiseSlot = -1;
  settings.wrongEffectSlot = kWrongDropSlot;
  settings.retrySlot = -1;
  settings.nextQuestionDelay = 2.0f;
  settings.rewardWaitDelay = 0.0f;
  settings.afterRewardDelay = 0.5f;
  settings.hintForm = HintForm::Sliding;
  settings.firstEndsAtUnlock = false;
  return settings;
}

DigitalToAnalogControl::DigitalToAnalogControl() : GameFrame(Settings()) {
  lockCheck = true;
}

void DigitalToAnalogControl::Start() {
  isDigToAnalog = engine::Prefs::GetInt(kDirectionKey, 0) == 0;
  SetAnalyticsName(isDigToAnalog ? kDigitalToAnalogName : kAnalogToDigitalName);
  StartFrame();
  if (GameShell* shell = GameShell::Current()) shell->PlaySceneMusic(backgroundMusic);
  lockCheck = true;
  if (controlCollid) playerCollid = controlCollid->GetComponent<engine::CircleCollider2D>();
  const engine::Ref<engine::GameObject>& root =
      isDigToAnalog ? digitalToAnalogChoices : analogToDigitalChoices;
  if (engine::GameObject* other =
          (isDigToAnalog ? analogToDigitalChoices : digitalToAnalogChoices).get())
    other->SetActive(false);
  questParent = Child(root, kQuestion);
  choice_1 = Child(root, kFirstChoice);
  choice_2 = Child(root, kSecondChoice);
  ansParent = Child(root, kAnswer);
  totalNumQuestChoices = questParent ? questParent->childCount() : 0;
  totalNumChoices = choice_1 ? choice_1->childCount() : 0;
  if (totalNumQuestChoices < 1 || totalNumChoices < 2) {
    engine::Log::Error("DigitalToAnalog: the scene needs a question design and two choice designs");
    return;
  }
  ScheduleQuestionSetUp(kFirstQuestionDelay);
}

void DigitalToAnalogControl::ScheduleQuestionSetUp(float delay) {
  if (isDigToAnalog) {
    Invoke(&DigitalToAnalogControl::randomQuestionDigtoAnalog, delay);
  } else {
    Invoke(&DigitalToAnalogControl::randomQuestionAnalogtoDig, delay);
  }
}

void DigitalToAnalogControl::ScheduleNextQuestion(float delay) {
  Invoke(&DigitalToAnalogControl::NewGame, delay);
}

void DigitalToAnalogControl::ShowQuestionDesign() {
  randomQuestClockIndex = engine::Random::Range(0, totalNumQuestChoices);
  engine::GameObject* design = Child(questParent, randomQuestClockIndex);
  design->SetActive(true);
  clockCount.clear();
  for (std::int32_t i = 0; i < totalNumChoices; ++i) clockCount.push_back(i);
}

void DigitalToAnalogControl::randomQuestionDigtoAnalog() {
  ShowQuestionDesign();
  engine::GameObject* design = Child(questParent, randomQuestClockIndex);
  movingHands[0] = design->GetChild(kMinuteHand);
  movingHands[1] = design->GetChild(kHourHand);
  randomTime();
}

void DigitalToAnalogControl::randomQuestionAnalogtoDig() {
  ShowQuestionDesign();
  DrawChoices();
  correctClockIndex = engine::Random::Range(0, 2);
  engine::GameObject* right = ChoiceDesign(correctClockIndex);
  engine::GameObject* wrongChoice = ChoiceDesign(1 - correctClockIndex);
  correctClockName = right->name();
  movingHands = {right->GetChild(kMinuteHand), right->GetChild(kHourHand),
                 wrongChoice->GetChild(kMinuteHand), wrongChoice->GetChild(kHourHand)};
  HintFromRightChoice();
  randomTime();
}

void DigitalToAnalogControl::DrawChoices() {
  selectedClockIndex[0] = DrawFrom(clockCount);
  selectedClockIndex[1] = DrawFrom(clockCount);
  clockCount.clear();
}

engine::GameObject* DigitalToAnalogControl::ChoiceDesign(int choice) const {
  return Child(choice == 0 ? choice_1 : choice_2,
               selectedClockIndex[static_cast<std::size_t>(choice)]);
}

void DigitalToAnalogControl::HintFromRightChoice() {
  hintStart = ChoiceDesign(correctClockIndex);
  hintEnd = answerPlace;
}

void DigitalToAnalogControl::randomTime() {
  noon = engine::Random::Range(0, 2) == 1;
  const float minute = ClockFaceModel::NewMinuteAngle(SelectedClockLevel());
  const float hourAngle = clock.finalAngle()[ClockFaceModel::kHour] +
                          30.0f * static_cast<float>(engine::Random::Range(3, 6));
  if (clockMode == ClockMode::AMPMSimple) noon = false;
  hour = std::floor(hourAngle);
  min = std::floor(minute);
  lockCheck = true;
  countRotation(ClockFaceModel::MakeTime(minute, hourAngle, noon), noon);
}

void DigitalToAnalogControl::countRotation(const ClockAngles& nextfinalAngle, bool pm) {
  if (!clock.StartTravel(nextfinalAngle, pm, TravelWrap::NotLaterIfPm)) return;
  if (isDigToAnalog) PlaySlot(kTickSlot);
  Invoke(&DigitalToAnalogControl::autoClock, kFirstRunStepDelay);
}

void DigitalToAnalogControl::autoClock() {
  if (clock.Step() == ClockFaceModel::StepResult::Moved) {
    DrawRun();
    Invoke(&DigitalToAnalogControl::autoClock, 0.0f);
    return;
  }
  if (isDigToAnalog) {
    PlaySlot(kAnalogRunEndSlot);
    if (engine::AudioSource* tick = Slot(kTickSlot)) tick->Stop();
    PlayTimeOfDay();
    Invoke(&DigitalToAnalogControl::ShowDigitalClock, kChoicesDelay);
    return;
  }
  engine::GameObject* question = Child(questParent, randomQuestClockIndex);
  WriteDigital(*question,
               DigitalHour(clock.finalAngle()[ClockFaceModel::kHour], clock.isNoon(), clockMode),
               ClockTimeText::MinuteText(clock.finalAngle()), clock.isNoon());
  PlaySlot(kDigitalRunEndSlot);
  PlayTimeOfDay();
  Invoke(&DigitalToAnalogControl::ShowAnalogClock, kChoicesDelay);
}

void DigitalToAnalogControl::DrawRun() {
  const ClockAngles& shown = clock.finalAngle();
  DrawHand(movingHands[0], shown[ClockFaceModel::kMinute]);
  DrawHand(movingHands[1], shown[ClockFaceModel::kHour] + shown[ClockFaceModel::kHourShare]);
  if (engine::GameObject* sky = rotateSky.get())
    sky->transform().SetLocalEulerZ(shown[ClockFaceModel::kDial]);
  if (engine::SpriteRenderer* night = nightRoom.get()) {
    const float alpha = ClockFaceModel::NightAlpha(shown[ClockFaceModel::kDial]);
    night->SetColor({1, 1, 1, alpha});
    // A clear overlay would still cost a full-screen blend in the software renderer.
    night->SetEnabled(alpha > 0.0f);
  }
}

int DigitalToAnalogControl::TimeOfDaySlot(float dial) {
  if (dial >= 75.0f && dial < 280.0f) return kDaySlot;
  if (dial == 0.0f) return kMidnightSlot;
  return kNightSlot;
}

void DigitalToAnalogControl::PlayTimeOfDay() {
  PlaySlot(TimeOfDaySlot(clock.finalAngle()[ClockFaceModel::kDial]));
}

std::string DigitalToAnalogControl::DigitalHour(float hourAngle, bool pm, ClockMode mode) {
  const float wrapped = hourAngle >= 360.0f ? hourAngle - 360.0f : hourAngle;
  int number = static_cast<int>(wrapped / 30.0f);
  if (mode == ClockMode::_24Hour && pm && number < 12) number += 12;
  if (mode != ClockMode::_24Hour && number == 0) number = 12;
  return TwoDigits(number);
}

void DigitalToAnalogControl::WriteDigital(engine::GameObject& design, const std::string& hourText,
                                          const std::string& minuteText, bool pm) const {
  const std::string digits = hourText + minuteText;
  for (int i = 0; i < kDigits && i < static_cast<int>(digits.size()); ++i)
    SetText(design, i, std::string(1, digits[static_cast<std::size_t>(i)]));
  SetText(design, kAmPmText, ClockTimeText::AmPmText(pm, clockMode));
}

void DigitalToAnalogControl::ShowDigitalClock() {
  DrawChoices();
  ChoiceDesign(0)->SetActive(true);
  ChoiceDesign(1)->SetActive(true);
  const ClockAngles& shown = clock.finalAngle();
  hourTxt = DigitalHour(shown[ClockFaceModel::kHour], clock.isNoon(), clockMode);
  minTxt = ClockTimeText::MinuteText(shown);
  MakeWrongDigitalTime();
  engine::Log::Info("correct hour : " + hourTxt + " minTxt : " + minTxt + " is noon ? " +
                    (clock.isNoon() ? "True" : "False"));
  engine::Log::Info("wrong hour2 : " + hourTxt2 + " minTxt2 : " + minTxt2 + " is noon ? " +
                    (wrongNoon ? "True" : "False"));
  correctClockIndex = engine::Random::Range(0, 2);
  correctClockName = ChoiceDesign(correctClockIndex)->name();
  WriteDigital(*ChoiceDesign(correctClockIndex), hourTxt, minTxt, clock.isNoon());
  WriteDigital(*ChoiceDesign(1 - correctClockIndex), hourTxt2, minTxt2, wrongNoon);
  HintFromRightChoice();
  PresentMatchingQuestion();
}

void DigitalToAnalogControl::MakeWrongDigitalTime() {
  wrongNoon = engine::Random::Range(0, 2) == 1;
  const std::int32_t level = SelectedClockLevel();
  do {
    wrongMin = ClockFaceModel::NewMinuteAngle(level);
    float angle = clock.finalAngle()[ClockFaceModel::kHour] +
                  30.0f * static_cast<float>(engine::Random::Range(3, 6));
    if (angle >= 360.0f) angle -= 360.0f;
    wrongHour = angle / 30.0f;
    hourTxt2 = DigitalHour(angle, wrongNoon, clockMode);
    minTxt2 = TwoDigits(static_cast<int>(wrongMin / 6.0f));
  } while (hourTxt2 == hourTxt && minTxt2 == minTxt);
}

void DigitalToAnalogControl::ShowAnalogClock() {
  ChoiceDesign(0)->SetActive(true);
  ChoiceDesign(1)->SetActive(true);
  const ClockAngles& shown = clock.finalAngle();
  float minute = 0.0f;
  float hourAngle = 0.0f;
  do {
    minute = ClockFaceModel::NewMinuteAngle(SelectedClockLevel());
    hourAngle =
        shown[ClockFaceModel::kHour] + 30.0f * static_cast<float>(engine::Random::Range(3, 6));
  } while (minute == shown[ClockFaceModel::kMinute] &&
           ClockFaceModel::Wrap360(hourAngle) == shown[ClockFaceModel::kHour]);
  DrawHand(movingHands[2], minute);
  DrawHand(movingHands[3], hourAngle + minute * 30.0f / 360.0f);
  PresentMatchingQuestion();
}

void DigitalToAnalogControl::PresentMatchingQuestion() {
  if (isFirst) Invoke(&GameFrame::ShowHintOnce, kHintDelay);
  lockCheck = false;
}

void DigitalToAnalogControl::updateStartMove(engine::Vec2 /*click*/) {
  if (engine::CircleCollider2D* finger = playerCollid.get()) finger->SetEnabled(true);
}

void DigitalToAnalogControl::updateStayMove(engine::Vec2 /*click*/) {}

void DigitalToAnalogControl::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  if (!isEnter || lockCheck || hitCollid || !controlCollid) return;
  EndHint();
  engine::GameObject& touched = collision.gameObject();
  engine::GameObject& finger = controlCollid->gameObject();
  engine::GameObject* copies =
      finger.GetChild(isDigToAnalog ? kFingerDigitalCopies : kFingerAnalogCopies);
  const int index = touched.transform().GetSiblingIndex();
  if (!copies || index >= copies->childCount()) return;
  HideWrongMark();
  engine::GameObject* copy = copies->GetChild(index);
  copy->SetActive(true);
  CopyLook(touched, *copy, isDigToAnalog);
  playerClock = copy;
  PlaySlot(kPickUpSlot);
  hitCollid = &collision;
  touched.SetActive(false);
}

void DigitalToAnalogControl::updateActiveCollider(engine::Collider2D& /*collision*/, bool isEnter) {
  if (lockCheck) return;
  if (!isEnter) {
    isEnterArea = false;
    isCorrect = false;
    return;
  }
  if (!playerClock) return;
  isEnterArea = true;
  isCorrect = playerClock->name() == correctClockName;
}

void DigitalToAnalogControl::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  if (!lockCheck && hitCollid) {
    engine::GameObject& touched = hitCollid->gameObject();
    if (isCorrect && playerClock) {
      engine::GameObject* shown = Child(ansParent, playerClock->transform().GetSiblingIndex());
      if (shown) {
        shown->SetActive(true);
        CopyLook(*playerClock, *shown, isDigToAnalog);
      }
      CorrectAnswer();
    } else {
      PlaySlot(kWrongDropSlot);
      touched.SetActive(true);
      ShowWrongMark(touched);
    }
  }
  isCorrect = false;
  isEnterArea = false;
  if (engine::GameObject* held = playerClock.get()) held->SetActive(false);
  playerClock = nullptr;
  if (engine::CircleCollider2D* finger = playerCollid.get()) finger->SetEnabled(false);
  hitCollid = nullptr;
}

void DigitalToAnalogControl::CorrectAnswer() {
  lockCheck = true;
  if (BlinkEffect* blink = blinkEffect.get()) blink->InitAnim();
  AnswerRight();
}

void DigitalToAnalogControl::ShowWrongMark(const engine::GameObject& over) {
  engine::GameObject* mark = wrongMark.get();
  if (!mark) return;
  mark->transform().SetPosition(over.transform().position());
  mark->SetActive(true);
  Invoke(&DigitalToAnalogControl::HideWrongMark, kWrongMarkSeconds);
}

void DigitalToAnalogControl::HideWrongMark() {
  CancelInvoke(&DigitalToAnalogControl::HideWrongMark);
  if (engine::GameObject* mark = wrongMark.get()) mark->SetActive(false);
}

void DigitalToAnalogControl::NewGame() {
  HideWrongMark();
  for (int i = 0; i < totalNumQuestChoices; ++i) {
    engine::GameObject* design = Child(questParent, i);
    design->SetActive(false);
    if (isDigToAnalog) continue;
    // Blank until the hidden run ends: a digital clock reading 00:00 would be a wrong time.
    for (int digit = 0; digit <= kAmPmText; ++digit) SetText(*design, digit, "");
  }
  for (int i = 0; i < totalNumChoices; ++i) {
    for (const auto* parent : {&choice_1, &choice_2, &ansParent}) {
      if (engine::GameObject* design = Child(*parent, i)) design->SetActive(false);
    }
  }
  if (BlinkEffect* blink = blinkEffect.get()) blink->StopAnim();
  ScheduleQuestionSetUp(kFirstQuestionDelay);
}

void DigitalToAnalogControl::PlaySlot(int slot) {
  if (engine::AudioSource* source = Slot(slot)) source->Play();
}
