#include "city/local_clock.h"

#include <chrono>
#include <cstdio>

#include "engine/core/clock.h"

LocalClockTime LocalClockNow() {
  const engine::Clock& clock = engine::Clocks::Current();
  const auto utc = clock.UtcNow();
  const auto local = utc + std::chrono::minutes(clock.LocalOffsetMinutes(utc));
  const auto sinceMidnight = local - std::chrono::floor<std::chrono::days>(local);
  const auto minutes = std::chrono::duration_cast<std::chrono::minutes>(sinceMidnight).count();
  return {static_cast<int>(minutes / 60), static_cast<int>(minutes % 60)};
}

std::string TwelveHourText(LocalClockTime time) {
  const int hour12 = time.hour % 12 == 0 ? 12 : time.hour % 12;
  char text[16];
  std::snprintf(text, sizeof text, "%02d:%02d %s", hour12, time.minute,
                time.hour < 12 ? "AM" : "PM");
  return text;
}
