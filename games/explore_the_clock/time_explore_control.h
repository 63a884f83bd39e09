#pragma once

#include <cstdint>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/clock_hand_drag.h"
#include "games/frame/game_frame.h"
#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine
class ClockFace;
class PlayerUtils;

// "Explore the clock": a clock to play with. It opens by turning to an early-morning time; then
// the child drags either hand, the digits, the sky and the night follow, and every release is
// spoken. No questions and no score.
class TimeExploreControl : public GameFrame, public IControlMoveUtils, public IControlCollidUtils {
 public:
  static constexpr const char* kAnalyticsName = "Time_Explore";
  static constexpr int kTickSlot = 0;
  static constexpr int kDragTickSlot = 5;
  static constexpr int kAudioSlots = 6;
  static constexpr float kOpeningDelay = 1.0f;
  static constexpr float kTravelStepDelay = 0.01f;

  // Scene settings.
  engine::Ref<ClockFace> clockFace;
  engine::Ref<PlayerUtils> controlCollid;
  // The digital time, one character each: hour tens, hour units, minute tens, minute units.
  engine::Ref<engine::Text> display;
  engine::Ref<engine::Text> display1;
  engine::Ref<engine::Text> display2;
  engine::Ref<engine::Text> display3;
  engine::Ref<engine::GameObject> clock_24;
  engine::Ref<engine::GameObject> clock_AMPM;
  engine::Ref<engine::GameObject> AM;
  engine::Ref<engine::GameObject> PM;

  ClockFaceModel clock;
  ClockHandDrag drag;
  bool noon = false;

  TimeExploreControl();

  void Start() override;
  // Nothing here is scored; the frame's count of right answers stays at zero.
  std::int32_t& CompleteCount() override { return noScore_; }

  // Steps scheduled by name.
  void randomTime();
  void autoClock();

  void voiceClockTime(const ClockAngles& angles, bool pm);
  void WriteDigitalTime(const ClockAngles& angles, bool pm);

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  void DrawClock();

  std::int32_t noScore_ = 0;
};
