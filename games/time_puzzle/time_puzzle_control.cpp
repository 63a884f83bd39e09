#include "games/time_puzzle/time_puzzle_control.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "games/clock/clock_face.h"
#include "games/frame/game_analytics.h"
#include "games/time_puzzle/puzzle_slot_layout.h"
#include "games/time_puzzle_main/time_puzzle_main.h"
#include "services/input/player_utils.h"
#include "services/shell/game_shell.h"
#include "services/spoken_time/common_used.h"

namespace {

const bool kResetRegistered =
    (engine::ProcessState::AddResetHook([] { TimePuzzleControl::completeCount = 0; }), true);

constexpr const char* kActiveZone = "ActiveZone";
constexpr const char* kUntagged = "Untagged";
constexpr std::int32_t kShortestRunHours = 1;
constexpr std::int32_t kLongestRunHours = 11;

void SetAlpha(engine::SpriteRenderer* renderer, float alpha) {
  if (!renderer) return;
  engine::Color color = renderer->color();
  color.a = alpha;
  renderer->SetColor(color);
}

float Lerp(float from, float to, float t) {
  return from + (to - from) * t;
}

}  // namespace

std::int32_t TimePuzzleControl::completeCount = 0;

void TimePuzzleControl::Start() {
  static_cast<void>(kResetRegistered);
  GameAnalytics::GameStart(kAnalyticsName);
  SetAlpha(clockMinute.get(), 0.0f);
  SetAlpha(clockHour.get(), 0.0f);
  if (clock) clockPosition = clock->transform().localPosition().xy();
  if (tray) trayPosition = tray->transform().localPosition().xy();
  isFirst = true;
  SetHintShown(false);
  if (puzzleStore.size() < 3 || std::any_of(puzzleStore.begin(), puzzleStore.end(),
                                            [](const auto& sprite) { return !sprite; })) {
    engine::Log::Error("The puzzle \"" + engine::LogSafe(TimePuzzleMain::puzzleConfig) +
                       "\" lacks its base, a piece or a hand; back to the picker");
    engine::SceneManager::LoadScene(kPickerScene);
    return;
  }
  if (clockbase) clockbase->SetSprite(puzzleStore.front());
  if (clockMinute) clockMinute->SetSprite(puzzleStore.back());
  if (clockHour) clockHour->SetSprite(puzzleStore[puzzleStore.size() - 2]);
  preparePuzzle();
}

engine::SpriteRenderer* TimePuzzleControl::SlotOf(std::int32_t index) const {
  const std::optional<std::int32_t> slot =
      PuzzleSlotLayout::SlotOf(design.baseName(), index, pieces());
  if (!slot || *slot < 0 || *slot >= static_cast<std::int32_t>(hides.size())) return nullptr;
  return hides[static_cast<std::size_t>(*slot)].get();
}

void TimePuzzleControl::preparePuzzle() {
  std::int32_t index = randIndex;
  if (count < pieces()) {
    do {
      index = engine::Random::Range(1, pieces() + 1);
    } while (std::find(numbExist.begin(), numbExist.end(), index) != numbExist.end());
  }
  ++count;
  if (count > pieces()) index = count;
  randIndex = index;
  numbExist.push_back(index);

  const auto& sprite = puzzleStore[static_cast<std::size_t>(index)];
  if (engine::SpriteRenderer* loose = puzzleSprite.get()) {
    loose->SetSprite(sprite);
    loose->gameObject().SetActive(true);
    GivePieceACollider(*sprite);
  }
  if (engine::SpriteRenderer* slot = SlotOf(index)) slot->gameObject().SetTag(kActiveZone);
  for (std::int32_t shown : PuzzleSlotLayout::ShownSlots(design.baseName(), index, pieces(), count,
                                                         static_cast<std::int32_t>(hides.size()))) {
    if (engine::SpriteRenderer* slot = hides[static_cast<std::size_t>(shown)].get())
      slot->gameObject().SetActive(true);
  }
  if (isFirst) Invoke(&TimePuzzleControl::ShowHintOnce, kHintRest);
}

void TimePuzzleControl::GivePieceACollider(const engine::Sprite& sprite) {
  engine::GameObject& object = puzzleSprite->gameObject();
  auto* box = object.GetComponent<engine::BoxCollider2D>();
  if (!box) box = object.AddComponent<engine::BoxCollider2D>();
  // Sprites here have no borders: the collider is the sprite's own size.
  const engine::Rect bounds = sprite.bounds();
  box->size = {bounds.width, bounds.height};
  box->SetEnabled(true);
}

void TimePuzzleControl::SetHintShown(bool shown) {
  if (hintHand) hintHand->SetActive(shown);
}

void TimePuzzleControl::ShowHintOnce() {
  CancelInvoke(&TimePuzzleControl::ShowHintOnce);
  SetHintShown(true);
  if (hintHand && hintPosition[0] && hintPosition[1]) {
    const float t = std::clamp(animationCount[6], 0.0f, 1.0f);
    const engine::Vec3 from = hintPosition[0]->transform().localPosition();
    const engine::Vec3 to = hintPosition[1]->transform().localPosition();
    hintHand->transform().SetLocalPosition(from + (to - from) * t);
  }
  animationCount[6] += kStepSeconds;
  if (animationCount[6] > 1.0f) {
    animationCount[6] = 0.0f;
    SetHintShown(false);
    Invoke(&TimePuzzleControl::ShowHintOnce, kHintRest);
    return;
  }
  Invoke(&TimePuzzleControl::ShowHintOnce, kStepSeconds);
}

std::string TimePuzzleControl::PickUpClipName(const std::string& spriteName) {
  const std::size_t cut = spriteName.rfind('_');
  return "puzzle_" + (cut == std::string::npos ? spriteName : spriteName.substr(cut + 1));
}

void TimePuzzleControl::updateHitCollider(engine::Collider2D& collision, bool isEnter) {
  engine::SpriteRenderer* loose = puzzleSprite.get();
  if (!isEnter || hitCollid || !loose || &collision.gameObject() != &loose->gameObject()) return;
  CancelInvoke(&TimePuzzleControl::ShowHintOnce);
  animationCount[6] = 0.0f;
  SetHintShown(false);
  isFirst = false;

  const std::shared_ptr<const engine::Sprite>& sprite = loose->sprite();
  if (!controlCollid || !sprite) return;
  engine::GameObject& finger = controlCollid->gameObject();
  if (auto* picture = finger.GetComponent<engine::SpriteRenderer>()) picture->SetSprite(sprite);
  PlaySlot(kPickUpSlot);
  voiceClockTime(PickUpClipName(sprite->name()));
  const float scale = count > pieces() ? handScale : pieceScale;
  finger.transform().SetLocalScale({scale, scale, 1});
  // The carried picture keeps the place the finger took it by, however its pivot lies.
  const engine::Rect rect = sprite->rect();
  const engine::Vec2 pivot{sprite->pivot().x * rect.width, sprite->pivot().y * rect.height};
  offSet = {(rect.width * 0.5f - pivot.x) / 200.0f, (rect.height * 0.5f - pivot.y) / 200.0f};
  finger.transform().SetPosition(finger.transform().position() -
                                 engine::Vec3{offSet.x, offSet.y, 0});
  hitCollid = &collision;
  loose->gameObject().SetActive(false);
}

void TimePuzzleControl::updateActiveCollider(engine::Collider2D& /*collision*/, bool isEnter) {
  isCorrect = isEnter;
}

void TimePuzzleControl::updateStartMove(engine::Vec2 /*click*/) {}

void TimePuzzleControl::updateStayMove(engine::Vec2 /*click*/) {
  if (!controlCollid) return;
  engine::Transform& finger = controlCollid->transform();
  finger.SetPosition(finger.position() - engine::Vec3{offSet.x, offSet.y, 0});
  if (engine::CircleCollider2D* collider = playerCollid.get()) {
    collider->offset = {0, offSet.y};
    // A touch that began off the piece cannot pick it up on the way.
    if (!hitCollid) collider->SetEnabled(false);
  }
}

void TimePuzzleControl::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  if (hitCollid) {
    if (isCorrect) {
      PlaySlot(kRightDropSlot);
      Invoke(&TimePuzzleControl::AnimateFadeOut, kStepSeconds);
      if (count > pieces() + 1) {
        Invoke(&TimePuzzleControl::AnimateFadeInMinute, kStepSeconds);
      } else if (count == pieces() + 1) {
        Invoke(&TimePuzzleControl::AnimateFadeInHour, kStepSeconds);
      }
      if (auto* box = puzzleSprite->GetComponent<engine::BoxCollider2D>()) box->SetEnabled(false);
    } else {
      PlaySlot(kWrongDropSlot);
      puzzleSprite->gameObject().SetActive(true);
    }
  }
  if (controlCollid) {
    engine::GameObject& finger = controlCollid->gameObject();
    finger.transform().SetLocalScale({fingerScale, fingerScale, 1});
    if (auto* picture = finger.GetComponent<engine::SpriteRenderer>()) picture->SetSprite(nullptr);
  }
  if (engine::CircleCollider2D* collider = playerCollid.get()) collider->offset = {0, 0};
  offSet = {0, 0};
  hitCollid = nullptr;
}

void TimePuzzleControl::AnimateFadeOut() {
  CancelInvoke(&TimePuzzleControl::AnimateFadeOut);
  engine::SpriteRenderer* slot = SlotOf(randIndex);
  if (slot) {
    const float t = std::clamp(animationCount[0], 0.0f, 1.0f);
    SetAlpha(slot, Lerp(slot->color().a, 0.0f, t));
  }
  animationCount[0] += kStepSeconds;
  if (animationCount[0] < 1.0f) {
    Invoke(&TimePuzzleControl::AnimateFadeOut, kStepSeconds);
    return;
  }
  if (slot) slot->gameObject().SetTag(kUntagged);
  animationCount[0] = 0.0f;
  if (count + 1 == static_cast<std::int32_t>(puzzleStore.size())) {
    randomClock();
    Invoke(&TimePuzzleControl::AnimateToCenter, kStepSeconds);
    return;
  }
  preparePuzzle();
}

void TimePuzzleControl::FadeHandIn(engine::SpriteRenderer* hand, float& progress) {
  // Only the opacity changes: the hand keeps the tint the scene gave it.
  if (hand) SetAlpha(hand, Lerp(hand->color().a, 1.0f, std::clamp(progress, 0.0f, 1.0f)));
  progress += kStepSeconds;
}

void TimePuzzleControl::AnimateFadeInHour() {
  CancelInvoke(&TimePuzzleControl::AnimateFadeInHour);
  FadeHandIn(clockHour.get(), animationCount[2]);
  if (animationCount[2] < 1.0f) {
    Invoke(&TimePuzzleControl::AnimateFadeInHour, kStepSeconds);
    return;
  }
  animationCount[2] = 0.0f;
}

void TimePuzzleControl::AnimateFadeInMinute() {
  CancelInvoke(&TimePuzzleControl::AnimateFadeInMinute);
  FadeHandIn(clockMinute.get(), animationCount[1]);
  if (animationCount[1] < 1.0f) {
    Invoke(&TimePuzzleControl::AnimateFadeInMinute, kStepSeconds);
    return;
  }
  animationCount[1] = 0.0f;
}

void TimePuzzleControl::AnimateToCenter() {
  CancelInvoke(&TimePuzzleControl::AnimateToCenter);
  const float t = std::clamp(animationCount[3], 0.0f, 1.0f);
  clockPosition.x = Lerp(clockPosition.x, 0.0f, t);
  if (clock) clock->transform().SetLocalPosition({clockPosition.x, clockPosition.y, 0});
  // The empty tray makes way, at the same pace.
  trayPosition.x = Lerp(trayPosition.x, kTrayExitX, t);
  if (tray) tray->transform().SetLocalPosition({trayPosition.x, trayPosition.y, 0});
  animationCount[3] += kStepSeconds / 2.0f;
  if (animationCount[3] < 1.0f) {
    Invoke(&TimePuzzleControl::AnimateToCenter, kStepSeconds);
    return;
  }
  if (tray) tray->SetActive(false);
}

void TimePuzzleControl::randomClock() {
  if (clockModel.count() > 0) return;
  const std::int32_t hours = engine::Random::Range(kShortestRunHours, kLongestRunHours + 1);
  const std::int32_t minutes = engine::Random::Range(0, 60);
  clockModel.SetCount(60 * hours + minutes);
  runMinutes_ = clockModel.count();
  PlaySlot(kTickSlot);
  Invoke(&TimePuzzleControl::autoClock, kFirstRunStep);
}

void TimePuzzleControl::autoClock() {
  const float share = engine::Time::deltaTime() / kRunSeconds;
  const auto steps = std::max<std::int32_t>(
      1, static_cast<std::int32_t>(std::ceil(static_cast<float>(runMinutes_) * share)));
  for (std::int32_t step = 0; step < steps; ++step) {
    if (clockModel.Step() == ClockFaceModel::StepResult::Ended) {
      if (ClockFace* face = clockFace.get()) face->DrawHands(clockModel.finalAngle());
      EndOfRun();
      return;
    }
  }
  if (ClockFace* face = clockFace.get()) face->DrawHands(clockModel.finalAngle());
  Invoke(&TimePuzzleControl::autoClock, 0.0f);
}

void TimePuzzleControl::EndOfRun() {
  if (engine::AudioSource* tick =
          audioSource.size() > kTickSlot ? audioSource[kTickSlot].get() : nullptr)
    tick->Stop();
  Invoke(&TimePuzzleControl::PositiveVoice, voiceClockTime(kMadeAClockClip) + kBetweenVoices);
  ++completeCount;
  if (completeCount % std::max<std::int32_t>(1, numCorrect) != 0) return;
  completeCount = 0;
  if (!rewarded) {
    rewarded = true;
    GameShell* shell = GameShell::Current();
    if (!shell || !shell->GetReward())
      engine::Log::Warning(std::string(kAnalyticsName) + ": no gift meter to fill");
  }
  CompleteReward();
}

float TimePuzzleControl::voiceClockTime(const std::string& clipName) {
  if (audioSource.size() <= kVoiceSlot || !audioSource[kVoiceSlot]) return 0.0f;
  engine::AudioSource& voice = *audioSource[kVoiceSlot];
  const TimeAudio audio = CommonUsed::getAudioList(clipName);
  // A missing clip says nothing rather than repeating the one before.
  voice.clip = audio.clips.empty() ? nullptr : audio.clips.front();
  if (!voice.clip) return 0.0f;
  voice.Play();
  return voice.clip->length();
}

float TimePuzzleControl::ClipLength(int slot) const {
  if (static_cast<int>(audioSource.size()) <= slot || !audioSource[slot]) return 0.0f;
  const engine::AudioSource& source = *audioSource[static_cast<std::size_t>(slot)];
  return source.clip ? source.clip->length() : 0.0f;
}

void TimePuzzleControl::PositiveVoice() {
  CancelInvoke(&TimePuzzleControl::PositiveVoice);
  if (static_cast<int>(audioSource.size()) > kPraiseSlot && audioSource[kPraiseSlot]) {
    engine::AudioSource& praise = *audioSource[kPraiseSlot];
    praise.clip = CommonUsed::feedbackClip("Positive");
    if (praise.clip) praise.Play();
  }
  if (!rewarded) Invoke(&TimePuzzleControl::Transition, ClipLength(kPraiseSlot) + kBetweenVoices);
}

void TimePuzzleControl::CompleteReward() {
  CancelInvoke(&TimePuzzleControl::CompleteReward);
  GameShell* shell = GameShell::Current();
  if (!shell || !shell->RewardHoldsScreen()) {
    animationCoun += kRewardPollStep;
    Invoke(&TimePuzzleControl::Transition, kExitAfterMeter);
  }
  if (animationCoun > kRewardWaitEnd) {
    animationCoun = 0.0f;
    return;
  }
  Invoke(&TimePuzzleControl::CompleteReward, kRewardPollSeconds);
}

void TimePuzzleControl::Transition() {
  CancelInvoke(&TimePuzzleControl::Transition);
  const float t = std::clamp(animationCount[5], 0.0f, 1.0f);
  if (transition) {
    transition->SetActive(true);
    transition->transform().SetLocalScale({kTransitionScale, kTransitionScale, 1});
    if (auto* cover = transition->GetComponent<engine::SpriteRenderer>()) SetAlpha(cover, t);
  }
  animationCount[5] += 1.0f / kTransitionSteps;
  if (animationCount[5] > 1.0f + 0.5f / kTransitionSteps) {
    animationCount[5] = 0.0f;
    engine::SceneManager::LoadScene(kPickerScene);
    return;
  }
  Invoke(&TimePuzzleControl::Transition, kStepSeconds);
}

void TimePuzzleControl::backHome() {
  completeCount = 0;
  GameAnalytics::GameEnd(kAnalyticsName);
  engine::SceneManager::LoadScene(kPickerScene);
}

void TimePuzzleControl::PlaySlot(int slot) {
  if (static_cast<int>(audioSource.size()) > slot && audioSource[static_cast<std::size_t>(slot)])
    audioSource[static_cast<std::size_t>(slot)]->Play();
}
