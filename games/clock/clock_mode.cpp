#include "games/clock/clock_mode.h"

std::string_view ClockModeName(ClockMode mode) {
  switch (mode) {
    case ClockMode::_24Hour:
      return "_24Hour";
    case ClockMode::AMPMNormal:
      return "AMPMNormal";
    case ClockMode::AMPMSimple:
      return "AMPMSimple";
  }
  return "AMPMSimple";
}

ClockMode ToClockMode(std::int32_t stored) {
  switch (stored) {
    case 0:
      return ClockMode::_24Hour;
    case 1:
      return ClockMode::AMPMNormal;
    default:
      return ClockMode::AMPMSimple;
  }
}
