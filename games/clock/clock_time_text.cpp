#include "games/clock/clock_time_text.h"

#include <cmath>
#include <cstdio>

#include "services/language/language_setting.h"

namespace {

std::string TwoDigits(int value) {
  char text[16];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

std::string ClockTimeText::HourText(const ClockAngles& angles, bool pm, ClockMode mode) {
  // A target built by adding hours may lie past a full turn; only its place on the dial counts.
  const float hourAngle = ClockFaceModel::Wrap360(angles[ClockFaceModel::kHour]);
  const int hour = static_cast<int>(std::floor(hourAngle / 30.0f));
  if (mode == ClockMode::_24Hour) return TwoDigits(hour + (pm ? 12 : 0));
  const int twelveHour = hour == 0 ? 12 : hour;
  return mode == ClockMode::AMPMSimple ? std::to_string(twelveHour) : TwoDigits(twelveHour);
}

std::string ClockTimeText::MinuteText(const ClockAngles& angles) {
  const float minuteAngle = ClockFaceModel::Wrap360(angles[ClockFaceModel::kMinute]);
  return TwoDigits(static_cast<int>(std::floor(minuteAngle / 6.0f)));
}

std::string ClockTimeText::AmPmText(bool pm, ClockMode mode) {
  if (mode != ClockMode::AMPMNormal) return "";
  return HalfOfDayText(pm);
}

std::string ClockTimeText::HalfOfDayText(bool pm) {
  return LanguageSetting::getTranslate(pm ? kPmKey : kAmKey);
}
