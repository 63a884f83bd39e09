/*
 * Runs a quiz in which each clock gets a time no other clock shows and one of them is asked for.
 * startQuestion draws the times, picks the asked one and hands it to updateClockTime, which speaks
 * it, writes it and starts the text fade. A tap reaches checkSolved, which ignores it while
 * lockCheck is set; a wrong one leaves the question open. After a right one, the next
 * startQuestion waits until questionFaded reports the end of the clock's animation. The list of
 * times and the list of visible clocks share their indices, which is how the asked time finds its
 * clock.
 */
#include "games/take_the_quiz/time_quiz_control.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/random.h"
#include "engine/render/text.h"
#include "games/take_the_quiz/time_quiz_clock.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"

namespace {

constexpr const char* kQuestionKey = "timegame_takequiz_pickanswer";
constexpr const char* kPluralQuestionKey = "timegame_takequiz_pickanswer_p";
constexpr const char* kRuleKey = "QuizTime";
// German closes the sentence after the time: "... auf der es zehn Uhr ist".
constexpr const char* kGermanClosing = " ist";

// With no player selected the level is 0, which draws whole hours only.
std::int32_t SelectedClockLevel() {
  const PlayerProfile* player = GameUserManager::SelectedPlayer();
  return player ? player->clockLevel : 0;
}

void ShowNumber(const engine::Ref<engine::Text>& text, std::int32_t value) {
  if (engine::Text* target = text.get()) target->SetText(std::to_string(value));
}

}  // namespace


FrameSettings TimeQuizControl::Settings() {
  FrameSettings settings;
  settings.analyticsName = kAnalyticsName;
  settings.voiceSlot = 0;
  settings.rightEffectSlot = kRightSlot;
  settings.wrongEffectSlot = kWrongSlot;
  settings.praiseSlot = kPraiseSlot;
  settings.retrySlot = kRetrySlot;
  // Counted from the end of the right clock's two-second animation.
  settings.nextQuestionDelay = 0.5f;
  settings.rewardWaitDelay = 0.0f;
  settings.afterRewardDelay = 0.3f;
  settings.hintForm = HintForm::Pulsing;
  settings.firstEndsAtUnlock = true;
  return settings;
}

TimeQuizControl::TimeQuizControl() : GameFrame(Settings()) {}

float TimeQuizControl::MinuteStep(std::int32_t clockLevel) {
  switch (clockLevel) {
    case 1:
      return 180.0f;
    case 2:
      return 90.0f;
    case 3:
      return 30.0f;
    case 4:
      return 6.0f;
    default:
      return 0.0f;
  }
}

std::int32_t TimeQuizControl::MinuteChoices(std::int32_t clockLevel) {
  switch (clockLevel) {
    case 1:
      return 2;
    case 2:
      return 4;
    case 3:
      return 12;
    case 4:
      return 60;
    default:
      return 1;
  }
}

// Examples: 1:15 and 0:45 are singular ("la una y cuarto", "la una menos cuarto"), while 1:45
// already counts towards two and 0:15 still belongs to twelve, so both are plural.
bool TimeQuizControl::SingularInSpanish(std::int32_t hour, std::int32_t minute) {
  // Up to :44 the minutes are said forward from the hour, except :35 and :40 ("menos").
  const bool forward = minute <= 30 || (minute < 45 && minute != 35 && minute != 40);
  return (hour == 1 && forward) || (hour == 0 && !forward);
}

// The last two digits of a code are a minute index, not minutes. Code 307 at level 3 gives 7 * 30
// = 210 degrees for the minute hand and 3 * 30 = 90 for the hour hand, which is 3:35.
ClockAngles TimeQuizControl::Angles(std::int32_t timeCode, std::int32_t clockLevel) {
  const float minute = static_cast<float>(timeCode % 100) * MinuteStep(clockLevel);
  const float hour = static_cast<float>(timeCode / 100) * 30.0f;
  return ClockFaceModel::MakeTime(minute, hour, false);
}

void TimeQuizControl::Start() {
  StartFrame();
  // Nothing may be judged before the first question has been asked.
  lockCheck = true;
  // Read once here, so every question of this run uses the same level even if the player's setting
  // changes meanwhile.
  clockLevel_ = SelectedClockLevel();
  Invoke(&TimeQuizControl::startQuestion, kFirstQuestionDelay);
}

void TimeQuizControl::startQuestion() {
  sameQuastion = false;
  lockCheck = true;
  times.clear();
  std::vector<TimeQuizClock*> shown;
  for (const engine::Ref<TimeQuizClock>& ref : clocks) {
    TimeQuizClock* clock = ref.get();
    if (!clock) continue;
    randomTime(*clock);
    // randomTime adds a code exactly when it leaves the clock active, so shown[i] displays
    // times[i]. Adding to one list without the other would make the game ask for a time the hinted
    // clock doesn't show.
    if (clock->gameObject().activeSelf()) shown.push_back(clock);
  }
  if (shown.empty()) return;
  const std::size_t asked =
      static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(shown.size())));
  if (hintHand) hintHand->transform().SetLocalPosition(shown[asked]->initPosition + hintOffset);
  const std::int32_t code = times[asked];
  ansHour = code / 100;
  const ClockAngles angles = Angles(code, clockLevel_);
  // Goes back from degrees to real minutes, because taps are compared in minutes: 210 degrees / 6
  // = 35. The minute index in the code would match only at level 4.
  ansMin = static_cast<std::int32_t>(std::floor(angles[ClockFaceModel::kMinute] / 6.0f));
  updateClockTime(angles);
}

void TimeQuizControl::randomTime(TimeQuizClock& clock) {
  // Drawn among the times not shown yet, so no two clocks agree and no draw can go on forever;
  // a clock beyond the level's distinct times stays away.
  std::vector<std::int32_t> free;
  // Level 0 has 12 distinct times, level 1 has 24 and level 4 has 720, so hiding a clock only
  // happens with more clocks than that.
  for (std::int32_t hour = 0; hour < 12; ++hour) {
    for (std::int32_t index = 0; index < MinuteChoices(clockLevel_); ++index) {
      const std::int32_t code = hour * 100 + index;
      if (std::find(times.begin(), times.end(), code) == times.end()) free.push_back(code);
    }
  }
  clock.gameObject().SetActive(!free.empty());
  if (free.empty()) return;
  const std::int32_t code =
      free[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(free.size())))];
  times.push_back(code);
  clock.updateClock(Angles(code, clockLevel_));
  clock.Invoke(&TimeQuizClock::clockFadeIn, kClockFadeInDelay);
}

void TimeQuizControl::updateClockTime(const ClockAngles& finalAngle) {
  StopSlots(0, kAudioSlots - 1);
  const bool spanish = CommonUsed::getLanguage() == "es";
  // ansHour and ansMin must be set before this call, since the Spanish wording is chosen from them
  // and not from the angles passed in. The same choice picks the spoken rule and the written
  // instruction, which keeps the two in agreement.
  const bool plural = spanish && !SingularInSpanish(ansHour, ansMin);
  const TimeAudio audio =
      CommonUsed::getAudioList(plural ? "TimeQuiz2" : "TimeQuiz", finalAngle, false, kRuleKey);
  SpeakLocked(audio);
  if (engine::Text* text = display1.get())
    text->SetText(LanguageSetting::getTranslate(plural ? kPluralQuestionKey : kQuestionKey));
  if (engine::Text* text = display.get())
    text->SetText(audio.caption + (CommonUsed::getLanguage() == "de" ? kGermanClosing : ""));
  Invoke(&TimeQuizControl::questionFadeIn, 0.0f);
}

void TimeQuizControl::checkSolved(std::int32_t hour, std::int32_t min, TimeQuizClock& success) {
  if (lockCheck) return;
  EndHint();
  if (hour == ansHour && min == ansMin) {
    BeginAnswer();
    // Set before AnswerRight, so that a next question scheduled from there on is held until the
    // clocks have finished.
    answerShowing_ = true;
    for (const engine::Ref<TimeQuizClock>& clock : clocks) {
      if (clock && clock->gameObject().activeSelf())
        clock->successAnimation(clock.get() == &success);
    }
    AnswerRight();
  } else {
    // The question stays open: the child may tap again at once.
    PlayEffect(kWrongSlot);
    PlayOnSlot(kRetrySlot, CommonUsed::feedbackClip("Negative"));
    // Only the first judged tap of a question can raise the wrong count; further misses still play
    // the sounds and mark the clock.
    if (!sameQuastion) ShowNumber(wrong, ++wrongs);
    success.displayWrong();
  }
  sameQuastion = true;
}

void TimeQuizControl::ScheduleNextQuestion(float delay) {
  // The delay is stored, not started, so it begins to run only in questionFaded. A call that comes
  // after the fade finds the flag cleared and is scheduled directly, so either order leads to one
  // next question.
  if (answerShowing_) {
    nextQuestionDelay_ = delay;
    return;
  }
  Invoke(&TimeQuizControl::startQuestion, delay);
}

void TimeQuizControl::questionFaded() {
  SetTextAlpha(0.0f);
  answerShowing_ = false;
  if (nextQuestionDelay_) {
    Invoke(&TimeQuizControl::startQuestion, *nextQuestionDelay_);
    nextQuestionDelay_.reset();
  }
}

void TimeQuizControl::questionFadeIn() {
  // Drops other pending steps, so two overlapping fades can't both keep rescheduling themselves.
  CancelInvoke(&TimeQuizControl::questionFadeIn);
  // The increment itself grows, so the fade speeds up: from alpha 0 the steps add 0, 0.05, 0.10
  // and so on, and the seventh passes 1. The remaining steps change nothing visible and only bring
  // textFade to its end, where it is reset for the next question.
  if (const engine::Text* text = display.get()) SetTextAlpha(text->color().a + textFade);
  textFade += kTextFadeStep;
  if (textFade < 1.0f) {
    Invoke(&TimeQuizControl::questionFadeIn, kStepSeconds);
    return;
  }
  textFade = 0.0f;
}

void TimeQuizControl::SetTextAlpha(float alpha) {
  for (const engine::Ref<engine::Text>& ref : {display1, display}) {
    if (engine::Text* text = ref.get()) {
      engine::Color color = text->color();
      // The clamp is needed because questionFadeIn keeps adding after the texts are opaque.
      color.a = std::clamp(alpha, 0.0f, 1.0f);
      text->SetColor(color);
    }
  }
}
