#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/game_frame.h"
#include "games/tell_the_time/am_pm_wheel.h"
#include "games/tell_the_time/time_wheel.h"
#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class Collider2D;
class GameObject;
class SpriteRenderer;
class Text;
}  // namespace engine
class ClockFace;
class PlayerUtils;

// "Tell the time": the clock turns on to a new time and asks what time it shows; the child
// answers on turning wheels and presses the check button.
class TimeTellControl : public GameFrame, public IControlMoveUtils, public IControlCollidUtils {
 public:
  static constexpr const char* kAnalyticsName = "Time_WhatsTheTime";
  // Audio slots; the spoken clips take 1 and up.
  static constexpr int kTickSlot = 0;
  static constexpr int kRightSlot = 6;
  static constexpr int kWrongSlot = 7;
  static constexpr int kPraiseSlot = 8;
  static constexpr int kRetrySlot = 9;
  static constexpr int kAudioSlots = 10;
  static constexpr int kLastSlotStoppedByJudging = 5;
  static constexpr float kFirstQuestionDelay = 1.0f;
  static constexpr float kFirstTravelStepDelay = 0.01f;
  static constexpr float kReadBackDelay = 0.2f;
  // The first question's clock runs its hours in this long, however far it goes, so the child
  // is asked soon after the game opens; later questions turn a minute a frame.
  static constexpr float kFirstTravelSeconds = 2.5f;
  // Wheels by their place among their siblings.
  static constexpr int kHourWheel = 0;
  static constexpr int kMinuteWheel = 1;
  static constexpr int kAmPmWheel = 2;


  // Scene settings.
  engine::Ref<ClockFace> clockFace;
  engine::Ref<PlayerUtils> controlCollid;
  engine::Ref<engine::GameObject> timetop24;
  engine::Ref<engine::GameObject> timetopAMPM;
  engine::Ref<engine::GameObject> ampmScroll;
  // The hour wheel's and the minute wheel's holders.
  std::array<engine::Ref<engine::GameObject>, 2> timeLocation;
  // [0]..[4] the hour wheel's cells, [5]..[9] the minute wheel's, top to bottom.
  std::array<engine::Ref<engine::Text>, 10> ansText;
  std::array<engine::Ref<engine::Text>, AmPmWheel::kCells> ampmText;

  ClockFaceModel clock;
  TimeWheel hourWheel{TimeWheel::Kind::Hour12};
  TimeWheel minuteWheel{TimeWheel::Kind::Minute};
  AmPmWheel ampmWheel;
  // The question's PM flag.
  bool noon = false;
  // The child's answer: [0] minute angle, [1] hour angle, and its PM flag.
  std::array<float, 2> ansAngle{};
  bool ansIsNoon = false;
  engine::Vec2 firstClick{};
  // The wheel the finger holds, if any.
  engine::Ref<engine::Collider2D> hitCollid;
  engine::Ref<engine::SpriteRenderer> playerSprite;

  TimeTellControl();

  void Start() override;
  std::int32_t& CompleteCount() override { return CompleteCountOf<TimeTellControl>(); }

  // Steps scheduled by name.
  void randomTime();
  void autoClock();
  void OnEndDragVoiceClockTime();
  // The check button.
  void checkSolved();

  void voiceClockTime(const ClockAngles& angles, bool pm, bool isQuestion);
  // The answer as the middle cells show it.
  void ReadAnswer();
  // Which wheel the finger holds, or -1.
  int HeldWheel() const;

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  void LayOutForMode();
  TimeWheel* NumberWheel(int index);
  void DrawWheel(int index);
  void DrawAmPmWheel();
  void DrawClock();
  // Minute steps the clock takes in this frame.
  std::int32_t StepsThisFrame() const;

  // The first question's run, and how many minutes it goes.
  bool firstTravel_ = true;
  std::int32_t firstTravelMinutes_ = 0;
};
