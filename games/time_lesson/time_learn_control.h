#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/game_frame.h"
#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class AudioClip;
class AudioSource;
class CircleCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine
class PlayerUtils;

// The time lesson: pages about the clock, turned with buttons or by tapping the page dots, and a
// clock that buttons move on by an hour, a half or a quarter, or to example times, one minute a
// frame, and that then says the time it shows.
class TimeLearnControl : public GameFrame, public IControlMoveUtils, public IControlCollidUtils {
 public:
  static constexpr const char* kAnalyticsName = "Time_Learn";
  // The clock shows on pages 0, 1, 2, 5 and 6.
  static constexpr std::uint32_t kClockPages = 0x67;
  static constexpr int kLastLaidOutPage = 6;
  static constexpr int kFadedPage = 1;
  static constexpr float kFaded = 0.5f;
  static constexpr int kAudioSlots = 8;

  // Scene settings.
  engine::Ref<PlayerUtils> controlCollid;
  // While set, touches select nothing; nothing in the lesson sets it.
  bool animationLock = false;
  std::shared_ptr<const engine::AudioClip> bttnSound;
  std::vector<engine::Ref<engine::GameObject>> page;
  std::vector<engine::Ref<engine::GameObject>> pageNo;

  // Found when the lesson starts.
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::SpriteRenderer> playerSprite;
  engine::Ref<engine::CircleCollider2D> playerCollid;
  engine::Ref<engine::GameObject> Clock;
  // [0] the hour hand, [1] the minute hand.
  std::array<engine::Ref<engine::SpriteRenderer>, 2> ColorFade;
  std::vector<engine::Ref<engine::SpriteRenderer>> pageLayer;
  // [0] the minute hand, [1] the hour hand.
  std::array<engine::Ref<engine::GameObject>, 2> movingHands;

  engine::Ref<engine::Collider2D> hitCollid;
  ClockFaceModel clock;
  ClockAngles nextFinalAngle{};
  std::int32_t pageCount = 0;
  bool noon = false;

  TimeLearnControl();

  void Start() override;
  // The lesson keeps no score.
  std::int32_t& CompleteCount() override { return noScore_; }

  // Page buttons.
  void nextPage();
  void previousPage();
  // Clock buttons.
  void buttonHour();
  void buttonQuater();
  void buttonHalf();
  void buttonReadTime1();
  void buttonReadTime2();
  void buttonReadTime3();
  void buttonPastTime1();
  void buttonPastTime2();
  void buttonPastTime3();
  void hourHandFade();
  void minuteHandFade();

  void clockRotate(float hour, float min);
  void moveHour(std::int32_t minutes);
  // Step scheduled by name.
  void autoClock();
  // Speaks the shown time, or `phrase` with it.
  void voiceClockTime(const ClockAngles& angles, bool pm, const std::string& phrase = {});
  void pageChanges();

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void updateHitCollider(engine::Collider2D& collision, bool isEnter) override;
  void updateActiveCollider(engine::Collider2D& collision, bool isEnter) override;

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  void FindCrossSceneSource();
  void ShowClock();
  void DrawHands();
  void GoToPage(std::int32_t next);
  void SetDotOrder(std::int32_t index, int order);
  void SetHandAlphas(float hour, float minute);

  std::int32_t noScore_ = 0;
};
