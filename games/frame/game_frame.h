#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/process_local.h"
#include "games/clock/clock_mode.h"
#include "games/frame/frame_settings.h"

namespace engine {
class AudioClip;
class AudioSource;
class Text;
}  // namespace engine
struct TimeAudio;

// Right answers since the last gift step, one count per game class for the whole run.
template <class Game>
std::int32_t& CompleteCountOf() {
  static engine::ProcessLocal<std::int32_t> count;
  return *count;
}

// What every clock game does alike around its own questions: the start of its scene, the answer
// lock, speaking clips back to back, the sounds of right and wrong answers, a gift step for every
// cycle of right answers, the first-time hint hand and the way home. A game derives from it,
// gives its settings, and keeps its question logic to itself.
class GameFrame : public engine::Component {
 public:
  static constexpr float kRewardPollSeconds = 1.0f / 30.0f;
  static constexpr float kRewardPollStep = 0.01f;
  static constexpr float kRewardWaitEnd = 0.5f;
  static constexpr float kGetRewardDelay = 0.3f;
  static constexpr float kHintSeconds = 1.0f;
  static constexpr float kHintSlideStep = 1.0f / 60.0f;
  static constexpr float kHintPulseStep = 1.0f / 60.0f;
  static constexpr float kHintPulseSmallest = 0.5f;
  // Stopping the voice silences this many slots from the voice slot on.
  static constexpr int kStoppedVoiceSlots = 4;

  // Scene settings.
  // Right answers per gift step; below 1 counts as 1.
  std::int32_t numCorrect = 3;
  std::vector<engine::Ref<engine::AudioSource>> audioSource;
  engine::Ref<engine::Text> correct;
  engine::Ref<engine::Text> wrong;
  engine::Ref<engine::GameObject> hintHand;
  // The sliding hint's way, by the two objects' world positions.
  engine::Ref<engine::GameObject> hintStart;
  engine::Ref<engine::GameObject> hintEnd;
  // The AM/PM hint.
  engine::Ref<engine::GameObject> hintPanel;

  // A gift step was asked for in this cycle of right answers.
  bool rewarded = false;
  // The reward wait's progress.
  float animationCoun = 0.0f;
  // The sliding hint's progress, apart from the reward wait's so neither cuts the other short.
  float hintProgress = 0.0f;
  std::int32_t corrects = 0;
  std::int32_t wrongs = 0;
  // The pulsing hint's progress from its full size (0) to its smallest (1), and its way.
  float hintPulse = 0.0f;
  bool hintPulseShrinking = true;
  // Answer input is refused while set.
  bool lockCheck = false;
  // The hint hand may still show in this visit.
  bool isFirst = true;
  ClockMode clockMode = ClockMode::AMPMSimple;

  const FrameSettings& settings() const { return settings_; }
  // Right answers since the last gift step: one count per game class, for the whole run.
  virtual std::int32_t& CompleteCount() = 0;
  // Right answers needed for a gift step, never below 1.
  std::int32_t RightAnswersPerStep() const;

  // Steps scheduled by name.
  void unlockCheck();
  void GetReward();
  void CompleteReward();
  void ShowHintOnce();
  void CloseHint();

  // Scene buttons.
  void backHome();
  void CloseHintPanel();

 protected:
  explicit GameFrame(FrameSettings settings);

  // The shared part of the scene start: translated texts, screen label, analytics, clock mode,
  // the hidden hint hand and the closed loading overlay. The game then schedules its first
  // question.
  void StartFrame();
  // For a game whose name depends on how the lobby opened it; call before StartFrame.
  void SetAnalyticsName(std::string name) { settings_.analyticsName = std::move(name); }
  // Schedules the game's own next-question step.
  virtual void ScheduleNextQuestion(float delay) = 0;

  // Plays the clips one after another from the voice slot; returns their total length.
  float PlayBackToBack(const TimeAudio& audio);
  // Locks the answer input, speaks, and unlocks once the voice is done.
  void SpeakLocked(const TimeAudio& audio);
  // Speaks, and unlocks once the voice is done.
  void SpeakThenUnlock(const TimeAudio& audio);
  void StopVoice();
  // Stops the slots first..last, both included.
  void StopSlots(int first, int last);
  engine::AudioSource* Slot(int index) const;

  // The start of judging: false while locked; otherwise locks and cancels a pending unlock.
  bool BeginAnswer();
  void AnswerRight();
  // `otherHalfOfDay`: the answer has the question's hour and minute in the other half of the day.
  void AnswerWrong(bool otherHalfOfDay);

  // The child's first touch of the play area: the hint hand goes for good in this visit's cycle.
  void EndHint();

  // Puts `clip` on `slot` and plays it; returns its length (0 when there is none).
  float PlayOnSlot(int slot, std::shared_ptr<engine::AudioClip> clip);
  void PlayEffect(int slot);

 private:
  void ShowHintBlinking();
  void ShowHintSliding();
  void ShowHintPulsing();
  void SetHintShown(bool shown);

  engine::Vec3 hintFullScale_{1, 1, 1};

  FrameSettings settings_;
};
