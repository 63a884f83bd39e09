#pragma once

#include <cstdint>

// The difficulty levels are 0 to 4. A file may hold any other number: it plays as "any other
// level" does, every time on the hour like level 0, so it is shown as level 0 too.
constexpr std::int32_t kHighestClockLevel = 4;

constexpr std::int32_t PlayedClockLevel(std::int32_t clockLevel) {
  return clockLevel >= 0 && clockLevel <= kHighestClockLevel ? clockLevel : 0;
}
