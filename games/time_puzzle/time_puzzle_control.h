#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/time_puzzle_main/puzzle_design.h"
#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class Collider2D;
class Sprite;
class SpriteRenderer;
}  // namespace engine
class ClockFace;
class PlayerUtils;

// The clock puzzle: the design's pieces come one at a time and the child drags each into its slot
// on the base, then the hour hand and the minute hand; the finished clock slides to the middle,
// runs, is praised, and the scene goes back to the picker.
class TimePuzzleControl : public engine::Component,
                          public IControlMoveUtils,
                          public IControlCollidUtils {
 public:
  static constexpr const char* kAnalyticsName = "Time_Puzzle";
  static constexpr const char* kPickerScene = "TimePuzzleMain";
  static constexpr const char* kMadeAClockClip = "youMadeAClock";
  // Audio slots.
  static constexpr int kTickSlot = 0;
  static constexpr int kRightDropSlot = 1;
  static constexpr int kWrongDropSlot = 2;
  static constexpr int kPickUpSlot = 3;
  static constexpr int kVoiceSlot = 5;
  static constexpr int kPraiseSlot = 6;
  static constexpr int kAudioSlots = 7;
  static constexpr float kStepSeconds = 1.0f / 60.0f;
  static constexpr float kHintRest = 1.0f;
  static constexpr float kExitAfterMeter = 2.5f;
  static constexpr float kRewardPollSeconds = 1.0f / 30.0f;
  static constexpr float kRewardPollStep = 0.01f;
  static constexpr float kRewardWaitEnd = 0.5f;
  static constexpr float kFirstRunStep = 0.01f;
  // The cover that fades in over the whole screen on the way back to the picker.
  static constexpr float kTransitionScale = 4000.0f;
  static constexpr float kTransitionSteps = 30.0f;
  // The finished clock runs its hours in this long, however far it goes, and the voices follow
  // each other closely, so the picker is back a few seconds after the last piece.
  static constexpr float kRunSeconds = 1.2f;
  static constexpr float kBetweenVoices = 0.2f;
  // Where the empty tray goes while the clock slides to the middle: off the right edge.
  static constexpr float kTrayExitX = 2400.0f;

  // Finished puzzles since the last gift step, kept until the child uses the back button.
  static std::int32_t completeCount;

  // Scene settings.
  PuzzleDesign design;
  // The design's sprites in dealing order.
  std::vector<std::shared_ptr<const engine::Sprite>> puzzleStore;
  engine::Ref<engine::SpriteRenderer> puzzleSprite;
  std::vector<engine::Ref<engine::SpriteRenderer>> hides;
  engine::Ref<engine::SpriteRenderer> clockbase;
  engine::Ref<engine::SpriteRenderer> clockHour;
  engine::Ref<engine::SpriteRenderer> clockMinute;
  engine::Ref<ClockFace> clockFace;
  engine::Ref<engine::GameObject> clock;
  engine::Ref<engine::GameObject> transition;
  engine::Ref<engine::GameObject> tray;
  engine::Ref<engine::GameObject> hintHand;
  std::array<engine::Ref<engine::GameObject>, 2> hintPosition;
  engine::Ref<PlayerUtils> controlCollid;
  engine::Ref<engine::CircleCollider2D> playerCollid;
  std::vector<engine::Ref<engine::AudioSource>> audioSource;
  std::int32_t numCorrect = 3;
  // The finger object's scale while empty, carrying a piece and carrying a hand.
  float fingerScale = 100.0f;
  float pieceScale = 150.0f;
  float handScale = 75.0f;

  // Sprites dealt so far, the one being placed, and those already dealt.
  std::int32_t count = 0;
  std::int32_t randIndex = 0;
  std::vector<std::int32_t> numbExist;
  bool isFirst = true;
  bool isCorrect = false;
  engine::Ref<engine::Collider2D> hitCollid;
  engine::Vec2 offSet{1, 1};
  engine::Vec2 clockPosition;
  engine::Vec2 trayPosition;
  // The assembled clock runs without a half of the day.
  ClockFaceModel clockModel{PmCarry::Ignored};
  // Progress of [0] the slot fade, [1] the minute hand's fade-in, [2] the hour hand's, [3] the
  // slide to the middle, [5] the exit and [6] the hint hand.
  std::array<float, 7> animationCount{};
  bool rewarded = false;
  float animationCoun = 0.0f;

  void Start() override;

  std::int32_t pieces() const { return static_cast<std::int32_t>(design.pieceCount()); }
  // The slot of a sprite index by the base's layout; null when the layout has none.
  engine::SpriteRenderer* SlotOf(std::int32_t index) const;

  void preparePuzzle();
  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

  // Steps scheduled by name.
  void ShowHintOnce();
  void AnimateFadeOut();
  void AnimateFadeInHour();
  void AnimateFadeInMinute();
  void AnimateToCenter();
  void autoClock();
  void PositiveVoice();
  void CompleteReward();
  void Transition();

  void randomClock();
  // Plays the voice clip of that name; a missing clip plays nothing. Returns its length.
  float voiceClockTime(const std::string& clipName);
  // The back button.
  void backHome();

  // "puzzle_" and what follows the last "_" of a sprite's name (the whole name without one).
  static std::string PickUpClipName(const std::string& spriteName);

 private:
  void PlaySlot(int slot);
  void GivePieceACollider(const engine::Sprite& sprite);
  void FadeHandIn(engine::SpriteRenderer* hand, float& progress);
  void EndOfRun();
  void SetHintShown(bool shown);
  float ClipLength(int slot) const;
  // Minutes the finished clock runs, spread over kRunSeconds.
  std::int32_t runMinutes_ = 0;
};
