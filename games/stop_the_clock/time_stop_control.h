#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/object.h"
#include "games/clock/clock_face_model.h"
#include "games/frame/game_frame.h"

namespace engine {
class Image;
class Text;
}  // namespace engine
class ClockFace;

// "Stop the clock": a target time is named, then the clock runs on minute by minute from an
// earlier time, and the child presses stop when it shows the target.
class TimeStopControl : public GameFrame {
 public:
  static constexpr const char* kAnalyticsName = "Time_StopTheClock";
  // Audio slots; the spoken clips take 0 and up.
  static constexpr int kTickSlot = 5;
  static constexpr int kRightSlot = 6;
  static constexpr int kWrongSlot = 7;
  static constexpr int kPraiseSlot = 8;
  static constexpr int kRetrySlot = 9;
  static constexpr int kAudioSlots = 10;
  // Each speed button is this much faster than the one before it.
  static constexpr float kSpeedRatio = 0.6f;
  // The clock runs this many minutes past the target before it judges by itself.
  static constexpr std::int32_t kMinutesPastTarget = 10;
  static constexpr std::int32_t kShortestRun = 8;
  static constexpr std::int32_t kLongestRun = 59;
  static constexpr float kNextQuestionDelay = 0.5f;


  // Scene settings.
  engine::Ref<ClockFace> clockFace;
  engine::Ref<engine::GameObject> tapToStartScene;
  engine::Ref<engine::Text> stopTheClockAt;
  engine::Ref<engine::Text> display;
  // The speed buttons' pictures and labels, in the order of their speeds, and the pair that is
  // chosen when the game opens.
  std::vector<engine::Ref<engine::Image>> speedButtons;
  std::vector<engine::Ref<engine::Text>> speedLabels;
  std::int32_t selectedSpeed = 0;

  // The chosen speed's picture and label, and its seconds per minute.
  engine::Ref<engine::Image> speedSprite;
  engine::Ref<engine::Text> speedText;
  float clockSpeed = 1.0f;

  // The target: the whole hour's and the minute's angles, and its half of the day.
  float hour = 0.0f;
  float min = 0.0f;
  bool noon = false;
  // The running clock; its count is the minute steps left before it judges by itself.
  ClockFaceModel clock;
  // The target is being read out; a stop pressed meanwhile waits for the clock to start.
  bool isReading = false;
  bool stopPending = false;

  TimeStopControl();

  void Start() override;
  std::int32_t& CompleteCount() override { return CompleteCountOf<TimeStopControl>(); }

  // Speed button `index`.
  void SetSpeed(std::int32_t index);
  // The tap panel.
  void startGame();
  // The stop button, and the clock's own check once it has run past the target.
  void checkSolved();
  bool isSolved(float targetHour, float targetMin, bool targetNoon) const;

  // Steps scheduled by name.
  void randomTime();
  void startRun();
  void autoClock();
  void spamPrevention();

  static float SpeedOf(std::int32_t index);
  // The target `minutes` after a start time, and its half of the day.
  static ClockAngles TargetAfter(const ClockAngles& start, bool startPm, std::int32_t minutes,
                                 bool& targetPm);
  // "03:45": the hour on the twelve-hour dial (0 written 12) and the minute.
  static std::string Digits(const ClockAngles& target);

 protected:
  void ScheduleNextQuestion(float delay) override;

 private:
  static FrameSettings Settings();
  void updateClock(const ClockAngles& start, std::int32_t runLength, bool pm);
  void voiceClockTime(const ClockAngles& target);
  void AnswerWrongStop();
  void DrawClock();
};
