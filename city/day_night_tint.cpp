#include "city/day_night_tint.h"

DayNightAlphas DayNightAlphasAt(int hour, int minute) {
  const float share = static_cast<float>(minute) / 60.0f;
  if (hour < 5) return {0.0f, 1.0f};
  if (hour == 5) return {std::nullopt, 1.0f - share};
  if (hour < 17) return {0.0f, 0.0f};
  if (hour == 17) return {share, std::nullopt};
  if (hour == 18) return {1.0f, std::nullopt};
  if (hour == 19) return {1.0f - share, share};
  return {0.0f, 1.0f};
}
