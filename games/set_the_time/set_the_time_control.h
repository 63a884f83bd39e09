#pragma once

#include <cstdint>

#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"
#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/clock_hand_drag.h"
#include "games/frame/game_frame.h"

namespace engine {
class Text;
}
class ClockFace;
class PlayerUtils;

// "Set the time": the child drags the clock's hands to the time shown and spoken, then presses
// the check button. Before each question the clock spins on to a random time, so every question
// starts from somewhere new.
class SetTheTimeControl : public GameFrame, public IControlMoveUtils, public IControlCollidUtils {
 public:
  static constexpr const char* kAnalyticsName = "Time_SetTheTime";
  // Audio slots; the spoken clips take 1 and up.
  static constexpr int kSpinTickSlot = 0;
  static constexpr int kRightSlot = 8;
  static constexpr int kWrongSlot = 9;
  static constexpr int kPraiseSlot = 10;
  static constexpr int kRetrySlot = 11;
  static constexpr int kDragTickSlot = 12;
  static constexpr int kAudioSlots = 13;
  // Judging silences the spin's tick and the voice.
  static constexpr int kLastSlotStoppedByJudging = 5;
  static constexpr float kFirstQuestionDelay = 1.0f;
  static constexpr float kFirstSpinStepDelay = 0.02f;
  static constexpr const char* kSpanishOnTheClock = "en el reloj";

  // Scene settings.
  engine::Ref<ClockFace> clockFace;
  // The finger object with its contact relay.
  engine::Ref<PlayerUtils> controlCollid;
  engine::Ref<engine::Text> setTimeTo;
  engine::Ref<engine::Text> display;
  engine::Ref<engine::Text> ampmTxt;
  engine::Ref<engine::Text> onTheClockTxt;

  // The child's clock, twelve o'clock at night when the game opens.
  ClockFaceModel clock;
  ClockHandDrag drag;

  // The question: the target's whole hour and minute angles, its PM flag and its angles.
  float hour = 0.0f;
  float min = 0.0f;
  bool noon = false;
  ClockAngles target{};
  // A question is open and the child may set the clock.
  bool isNextQuest = false;

  SetTheTimeControl();

  void Start() override;
  // Kept across visits until the child goes home.
  std::int32_t& CompleteCount() override { return CompleteCountOf<SetTheTimeControl>(); }

  // Steps scheduled by name.
  void randomTime();
  void autoClock();
  // The check button.
  void checkSolved();

  void voiceClockTime(const ClockAngles& angles, bool pm, bool isQuestion);

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  void randomClock();
  void MakeTarget();
  void ShowTarget();
  void ShowInstruction();
  bool MayMoveHands() const;
  void DrawClock();
  void PlaceHintAtMinuteTip();
};
