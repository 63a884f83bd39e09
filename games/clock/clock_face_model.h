#pragma once

#include <array>
#include <cstdint>

#include "engine/core/math.h"

// Clock angles in degrees, clockwise, 0 at twelve:
// [0] minute hand (6 a minute), [1] whole hour (30 an hour), [2] the minute share of the hour hand
// ([0] * 30 / 360) and [3] the sky dial (0 at midnight, 180 at noon).
using ClockAngles = std::array<float, 4>;

// When a travel to a target adds a full turn of the hour hand instead of going back or standing.
enum class TravelWrap {
  NotLaterIfPm,    // the target's hour is not after the shown one and the target is PM
  NotEarlierIfPm,  // the target's hour is not before the shown one and the target is PM
  NotLater,        // the target's hour is not after the shown one
};

// Whether passing twelve switches the half of the day (the puzzle clock has no half of the day).
enum class PmCarry { Toggles, Ignored };

// The rules every clock game shares: the shown time, minute-by-minute runs, dragged hands and the
// sky. Pure logic: games draw the result through ClockFace.
class ClockFaceModel {
 public:
  static constexpr int kMinute = 0;
  static constexpr int kHour = 1;
  static constexpr int kHourShare = 2;
  static constexpr int kDial = 3;
  static constexpr std::int32_t kDefaultOffSet = 15;
  // A touch this near the centre has no direction worth following.
  static constexpr float kDeadZone = 0.1f;

  explicit ClockFaceModel(PmCarry pmCarry = PmCarry::Toggles) : pmCarry_(pmCarry) {}

  const ClockAngles& finalAngle() const { return finalAngle_; }
  bool isNoon() const { return isNoon_; }
  std::int32_t count() const { return count_; }
  bool isAnimating() const { return count_ > 0; }

  // Shows a time at once: [0] and [1] are taken, [2] and [3] follow from them and `pm`.
  void SetTime(const ClockAngles& angles, bool pm);

  // Minute steps still to run; a game's own run length (a spin, a fixed move).
  void SetCount(std::int32_t minutes) { count_ = minutes; }
  // Starts a run to `target`; refused (false) while a run is still going.
  bool StartTravel(const ClockAngles& target, bool pm, TravelWrap wrap);
  static std::int32_t TravelCount(const ClockAngles& shown, const ClockAngles& target, bool pm,
                                  TravelWrap wrap);

  enum class StepResult { Moved, Ended };
  // One minute forward, or Ended when the run is used up (count is then left at -1).
  StepResult Step();

  // Dragging. `fromCentre` is the touch relative to the clock's centre, in world units.
  std::int32_t offSet() const { return offSet_; }
  void SetOffSet(std::int32_t degrees) { offSet_ = degrees; }
  bool isMinute() const { return isMinute_; }
  // Chooses the hand a new touch takes; a touch near neither hand keeps the previous choice.
  void TakeHand(engine::Vec2 fromCentre);
  // Moves the chosen hand to the touch, snapped to a minute or an hour; false when the touch is
  // too near the centre to move anything.
  bool MoveHand(engine::Vec2 fromCentre);
  // Clockwise from twelve, in [0, 360].
  static float TouchAngle(engine::Vec2 fromCentre);

  static float DialAngle(const ClockAngles& angles, bool pm);
  // The night overlay's alpha for a dial angle: night 1, day 0, fading over dawn and dusk.
  static float NightAlpha(float dial);

  // The minute angle of a new time at a difficulty (0 on the hour ... 4 any minute).
  static float NewMinuteAngle(std::int32_t clockLevel);
  static ClockAngles MakeTime(float minuteAngle, float hourAngle, bool pm);

  // Halves go to the even neighbour.
  static float RoundHalfEven(float value);
  // Into [0, 360).
  static float Wrap360(float degrees);

 private:
  void SetMinute(float minuteAngle);
  void CarryHour(float oldMinute, float newMinute);
  void MoveMinuteHand(float touchAngle);
  void MoveHourHand(float touchAngle);
  void TogglePm();
  void UpdateDial();

  PmCarry pmCarry_;
  ClockAngles finalAngle_{};
  bool isNoon_ = false;
  std::int32_t count_ = 0;
  std::int32_t offSet_ = kDefaultOffSet;
  bool isMinute_ = false;
};
