#pragma once

#include <string>

// How a game's first-time hint hand moves.
enum class HintForm {
  Blinking,  // 1 s shown, 1 s hidden, in place
  Sliding,   // glides from its start point to its end point, rests 1 s hidden, again
  Pulsing,   // in place, shrinks to half its size and grows back, about a second each way
};

// What one game gives the shared frame: its names, its audio slots and its delays.
struct FrameSettings {
  // "Time_SetTheTime"; the screen name is this followed by "Screen".
  std::string analyticsName;
  // Slots of the game's audio source list. Spoken clips go on voiceSlot, voiceSlot + 1, ...
  int voiceSlot = 1;
  int rightEffectSlot = 0;
  int wrongEffectSlot = 0;
  int praiseSlot = 0;
  int retrySlot = 0;
  // Seconds from a right answer to the next question, within a cycle of right answers.
  float nextQuestionDelay = 1.5f;
  // Seconds from the cycle's last right answer to the start of the reward wait.
  float rewardWaitDelay = 0.0f;
  // Seconds from the end of the reward wait to the next question.
  float afterRewardDelay = 0.5f;
  HintForm hintForm = HintForm::Blinking;
  // Whether the first unlock already ends the hint's time (else only the first touch does).
  bool firstEndsAtUnlock = true;
  std::string homeScene = "MainScene";
};
