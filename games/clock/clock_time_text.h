#pragma once

#include <string>

#include "games/clock/clock_face_model.h"
#include "games/clock/clock_mode.h"

// The digits of a clock time as the games write them, per clock mode.
class ClockTimeText {
 public:
  // Two digits: "00" to "23" in _24Hour, "01" to "12" in the 12-hour modes.
  static std::string HourText(const ClockAngles& angles, bool pm, ClockMode mode);
  // Two digits, "00" to "59".
  static std::string MinuteText(const ClockAngles& angles);
  // "AM" or "PM" in AMPMNormal; empty in the other modes.
  static std::string AmPmText(bool pm, ClockMode mode);
};
