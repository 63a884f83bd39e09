#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/core/clock.h"

// The moment the app was last left while the reward countdown ran, in the form the preference
// "sysString" keeps it: a signed 64-bit decimal whose top bit marks a local time and whose low
// 62 bits count 100-ns ticks of UTC since 0001-01-01 00:00:00 (so the text is negative).
class DepartureMoment {
 public:
  static std::string ToText(engine::Clock::TimePoint utc);
  // None for a text that is not such a number.
  static std::optional<engine::Clock::TimePoint> Parse(std::string_view text);
};
