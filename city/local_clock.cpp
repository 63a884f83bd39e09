#include "city/local_clock.h"

#include <chrono>
#include <cstdio>

#include "engine/core/clock.h"
#include "services/language/language_setting.h"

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
  char digits[16];
  std::snprintf(digits, sizeof digits, "%02d:%02d ", hour12, time.minute);
  return digits + LanguageSetting::getTranslate(time.hour < 12 ? "time_am" : "time_pm");
}
