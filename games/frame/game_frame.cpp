#include "games/frame/game_frame.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <utility>

#include "services/language/language_translation.h"
#include "services/player/game_user_manager.h"
#include "services/shell/game_shell.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/render/text.h"
#include "games/frame/game_analytics.h"
#include "services/spoken_time/common_used.h"

namespace {

void ShowNumber(const engine::Ref<engine::Text>& text, std::int32_t value) {
  if (engine::Text* target = text.get()) target->SetText(std::to_string(value));
}

ClockMode SelectedClockMode() {
  if (const PlayerProfile* player = GameUserManager::SelectedPlayer())
    return ToClockMode(player->clockMode);
  engine::Log::Warning("No child is selected; the game uses the 12-hour clock without AM/PM");
  return ClockMode::AMPMSimple;
}

}  // namespace

GameFrame::GameFrame(FrameSettings settings) : settings_(std::move(settings)) {}

std::int32_t GameFrame::RightAnswersPerStep() const {
  return std::max<std::int32_t>(1, numCorrect);
}

void GameFrame::StartFrame() {
  if (auto* translation = GetComponent<LanguageTranslation>()) translation->updateTranslation();
  GameShell* shell = GameShell::Current();
  if (shell) shell->SetSceneLabel(SceneLabelEnum::GAME);
  GameAnalytics::GameStart(settings_.analyticsName);
  clockMode = SelectedClockMode();
  isFirst = true;
  if (hintHand) hintFullScale_ = hintHand->transform().localScale();
  SetHintShown(false);
  if (shell) shell->InitLoading(false);
}

engine::AudioSource* GameFrame::Slot(int index) const {
  if (index < 0 || index >= static_cast<int>(audioSource.size())) return nullptr;
  return audioSource[static_cast<std::size_t>(index)].get();
}

float GameFrame::PlayBackToBack(const TimeAudio& audio) {
  float start = 0.0f;
  for (std::size_t i = 0; i < audio.clips.size(); ++i) {
    const std::shared_ptr<engine::AudioClip>& clip = audio.clips[i];
    if (!clip) continue;
    engine::AudioSource* source = Slot(settings_.voiceSlot + static_cast<int>(i));
    if (!source) {
      engine::Log::Warning(settings_.analyticsName + ": no audio slot for spoken clip " +
                           std::to_string(i) + " (" + clip->name() + ")");
      continue;
    }
    source->clip = clip;
    source->PlayDelayed(start);
    start += clip->length();
  }
  return start;
}

void GameFrame::SpeakLocked(const TimeAudio& audio) {
  CancelInvoke(&GameFrame::unlockCheck);
  lockCheck = true;
  SpeakThenUnlock(audio);
}

void GameFrame::SpeakThenUnlock(const TimeAudio& audio) {
  Invoke(&GameFrame::unlockCheck, PlayBackToBack(audio));
}

void GameFrame::StopVoice() {
  for (int slot = settings_.voiceSlot; slot < settings_.voiceSlot + kStoppedVoiceSlots; ++slot) {
    if (engine::AudioSource* source = Slot(slot)) {
      source->clip = nullptr;
      source->Stop();
    }
  }
}

void GameFrame::StopSlots(int first, int last) {
  for (int slot = first; slot <= last; ++slot) {
    if (engine::AudioSource* source = Slot(slot)) source->Stop();
  }
}

void GameFrame::unlockCheck() {
  lockCheck = false;
  if (!isFirst) return;
  if (settings_.firstEndsAtUnlock) isFirst = false;
  Invoke(&GameFrame::ShowHintOnce, kHintSeconds);
}

bool GameFrame::BeginAnswer() {
  if (lockCheck) return false;
  CancelInvoke(&GameFrame::unlockCheck);
  lockCheck = true;
  return true;
}

void GameFrame::AnswerRight() {
  PlayEffect(settings_.rightEffectSlot);
  PlayOnSlot(settings_.praiseSlot, CommonUsed::feedbackClip("Positive"));
  ShowNumber(correct, ++corrects);
  std::int32_t& completeCount = CompleteCount();
  ++completeCount;
  if (completeCount % RightAnswersPerStep() != 0) {
    ScheduleNextQuestion(settings_.nextQuestionDelay);
    return;
  }
  engine::Log::Info("Get Reward");
  completeCount = 0;
  if (!rewarded) {
    rewarded = true;
    Invoke(&GameFrame::GetReward, kGetRewardDelay);
  }
  Invoke(&GameFrame::CompleteReward, settings_.rewardWaitDelay);
}

void GameFrame::AnswerWrong(bool otherHalfOfDay) {
  PlayEffect(settings_.wrongEffectSlot);
  const float retryLength = PlayOnSlot(settings_.retrySlot, CommonUsed::feedbackClip("Negative"));
  ShowNumber(wrong, ++wrongs);
  if (clockMode != ClockMode::AMPMSimple && otherHalfOfDay && hintPanel) {
    hintPanel->SetActive(true);
  }
  Invoke(&GameFrame::unlockCheck, retryLength);
}

float GameFrame::PlayOnSlot(int slot, std::shared_ptr<engine::AudioClip> clip) {
  engine::AudioSource* source = Slot(slot);
  if (!source) return 0.0f;
  const float length = clip ? clip->length() : 0.0f;
  source->clip = std::move(clip);
  if (source->clip) source->Play();
  return length;
}

void GameFrame::PlayEffect(int slot) {
  if (engine::AudioSource* source = Slot(slot)) source->Play();
}

void GameFrame::GetReward() {
  CancelInvoke(&GameFrame::GetReward);
  GameShell* shell = GameShell::Current();
  if (!shell || !shell->GetReward())
    engine::Log::Warning(settings_.analyticsName + ": no gift meter to fill");
}

void GameFrame::CompleteReward() {
  CancelInvoke(&GameFrame::CompleteReward);
  GameShell* shell = GameShell::Current();
  if (!shell || !shell->RewardHoldsScreen()) animationCoun += kRewardPollStep;
  if (animationCoun > kRewardWaitEnd) {
    rewarded = false;
    animationCoun = 0.0f;
    ScheduleNextQuestion(settings_.afterRewardDelay);
    return;
  }
  Invoke(&GameFrame::CompleteReward, kRewardPollSeconds);
}

void GameFrame::ShowHintOnce() {
  CancelInvoke(&GameFrame::ShowHintOnce);
  switch (settings_.hintForm) {
    case HintForm::Blinking:
      ShowHintBlinking();
      return;
    case HintForm::Sliding:
      ShowHintSliding();
      return;
    case HintForm::Pulsing:
      ShowHintPulsing();
      return;
  }
}

void GameFrame::ShowHintBlinking() {
  SetHintShown(true);
  Invoke(&GameFrame::CloseHint, kHintSeconds);
}

void GameFrame::ShowHintSliding() {
  SetHintShown(true);
  if (hintHand && hintStart && hintEnd) {
    const float t = std::clamp(hintProgress, 0.0f, 1.0f);
    const engine::Vec3 from = hintStart->transform().position();
    const engine::Vec3 to = hintEnd->transform().position();
    hintHand->transform().SetPosition(from + (to - from) * t);
  }
  hintProgress += kHintSlideStep;
  if (hintProgress > 1.0f) {
    hintProgress = 0.0f;
    SetHintShown(false);
    Invoke(&GameFrame::ShowHintOnce, kHintSeconds);
    return;
  }
  Invoke(&GameFrame::ShowHintOnce, kHintSlideStep);
}

void GameFrame::ShowHintPulsing() {
  SetHintShown(true);
  if (hintHand) {
    const float t = std::clamp(hintPulse, 0.0f, 1.0f);
    const engine::Vec3 smallest = hintFullScale_ * kHintPulseSmallest;
    hintHand->transform().SetLocalScale(hintFullScale_ + (smallest - hintFullScale_) * t);
  }
  hintPulse += hintPulseShrinking ? kHintPulseStep : -kHintPulseStep;
  if (hintPulse > 1.0f) {
    hintPulseShrinking = false;
    hintPulse = 1.0f;
  } else if (hintPulse < 0.0f) {
    hintPulseShrinking = true;
    hintPulse = 0.0f;
  }
  Invoke(&GameFrame::ShowHintOnce, kHintPulseStep);
}

void GameFrame::CloseHint() {
  CancelInvoke(&GameFrame::CloseHint);
  SetHintShown(false);
  Invoke(&GameFrame::ShowHintOnce, kHintSeconds);
}

void GameFrame::EndHint() {
  CancelInvoke(&GameFrame::ShowHintOnce);
  CancelInvoke(&GameFrame::CloseHint);
  SetHintShown(false);
  isFirst = false;
  if (settings_.hintForm == HintForm::Sliding) hintProgress = 0.0f;
  hintPulse = 0.0f;
}

void GameFrame::SetHintShown(bool shown) {
  if (hintHand) hintHand->SetActive(shown);
}

void GameFrame::CloseHintPanel() {
  if (hintPanel) hintPanel->SetActive(false);
}

void GameFrame::backHome() {
  CompleteCount() = 0;
  GameAnalytics::GameEnd(settings_.analyticsName);
  if (GameShell* shell = GameShell::Current()) shell->PlayMainMusic();
  GameShell::LeaveFor(settings_.homeScene, true);
}
