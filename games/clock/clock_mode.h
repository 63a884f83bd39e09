#pragma once

#include <cstdint>
#include <string_view>

// How a child reads the clock's hours; stored as a number in the child's profile.
enum class ClockMode : std::int32_t {
  _24Hour = 0,
  AMPMNormal = 1,
  AMPMSimple = 2,
};

// The mode's name, which is also the name of its spoken-time rule list.
std::string_view ClockModeName(ClockMode mode);

// A profile's stored number; an unknown number reads as AMPMSimple, the mode of a new profile.
ClockMode ToClockMode(std::int32_t stored);
