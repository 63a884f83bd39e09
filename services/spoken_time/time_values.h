#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

// The six numbers a spoken time is built from, worked out from a clock's hand angles.
struct TimeValues {
  std::int32_t min = 0;        // "MM": 0 to 59
  std::int32_t invertMin = 0;  // "MM+": minutes to the next hour, 1 to 60
  std::int32_t halfMin = 0;    // "MM/": distance from the half hour, 0 to 30
  std::int32_t hour = 0;       // "HH": 0 to 23
  std::int32_t halfHour = 0;   // "hh": the hour on a 12-hour dial, 1 to 12
  std::int32_t plusHour = 0;   // "hh+": the next hour on that dial, 1 to 12

  // minuteAngle and hourAngle are finalAngle[0] and finalAngle[1]; isNoon adds 12 to the hour.
  static TimeValues FromAngles(float minuteAngle, float hourAngle, bool isNoon);

  // A clip name pattern with "hh+", "hh", "HH", "MM/", "MM+" and "MM" replaced, in that order,
  // by the numbers in decimal without leading zeros.
  std::string FillClipName(std::string_view pattern) const;
};
