#pragma once

#include <string>

#include "games/clock/clock_face_model.h"
#include "games/clock/clock_mode.h"

// The digits of a clock time as the games write them, per clock mode.
class ClockTimeText {
 public:
  // "00" to "23" in _24Hour, "01" to "12" with AM/PM, "1" to "12" in the simple 12-hour mode.
  static std::string HourText(const ClockAngles& angles, bool pm, ClockMode mode);
  // Two digits, "00" to "59".
  static std::string MinuteText(const ClockAngles& angles);
  // The half of the day in the interface language in AMPMNormal; empty in the other modes.
  static std::string AmPmText(bool pm, ClockMode mode);
  // The half of the day in the interface language ("AM", "matin", "ごぜん", ...).
  static std::string HalfOfDayText(bool pm);
  static constexpr const char* kAmKey = "time_am";
  static constexpr const char* kPmKey = "time_pm";
};
