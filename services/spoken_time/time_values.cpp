#include "services/spoken_time/time_values.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "services/spoken_time/replace_all.h"

namespace {

// Far beyond any clock, yet small enough that the sums below cannot overflow. Angles that are not
// numbers at all land below every rule's range.
constexpr float kLargestQuotient = 1.0e6f;

std::int32_t NearestQuotient(float angle, float step) {
  const float quotient = std::nearbyint(angle / step);
  if (std::isnan(quotient)) return -1;
  return static_cast<std::int32_t>(std::clamp(quotient, -kLargestQuotient, kLargestQuotient));
}

}  // namespace

using spoken_time::ReplaceAll;

TimeValues TimeValues::FromAngles(float minuteAngle, float hourAngle, bool isNoon) {
  const std::int32_t minutes = NearestQuotient(minuteAngle, 6.0f);
  const std::int32_t hours = NearestQuotient(hourAngle, 30.0f);
  TimeValues values;
  values.min = minutes;
  values.invertMin = 60 - minutes;
  values.halfMin = std::abs(minutes - 30);
  values.hour = hours + (isNoon ? 12 : 0);
  values.halfHour = hours == 0 ? 12 : hours;
  values.plusHour = hours + 1;
  return values;
}

std::string TimeValues::FillClipName(std::string_view pattern) const {
  std::string name(pattern);
  ReplaceAll(name, "hh+", std::to_string(plusHour));
  ReplaceAll(name, "hh", std::to_string(halfHour));
  ReplaceAll(name, "HH", std::to_string(hour));
  ReplaceAll(name, "MM/", std::to_string(halfMin));
  ReplaceAll(name, "MM+", std::to_string(invertMin));
  ReplaceAll(name, "MM", std::to_string(min));
  return name;
}
