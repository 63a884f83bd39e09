#include "games/clock/clock_face_model.h"

#include <cmath>

#include "engine/core/random.h"

namespace {

constexpr float kRadToDeg = 180.0f / 3.14159265358979323846f;

bool NearTwelve(float angle, float offSet) {
  return angle <= offSet || angle >= 360.0f - offSet;
}

bool Near(float handAngle, float touchAngle, float offSet) {
  return handAngle - offSet <= touchAngle && touchAngle <= handAngle + offSet;
}

bool WrapsAround(TravelWrap wrap, float hourDifference, bool pm) {
  switch (wrap) {
    case TravelWrap::NotLaterIfPm:
      return hourDifference <= 0.0f && pm;
    case TravelWrap::NotEarlierIfPm:
      return hourDifference >= 0.0f && pm;
    case TravelWrap::NotLater:
      return hourDifference <= 0.0f;
  }
  return false;
}

}  // namespace

void ClockFaceModel::SetTime(const ClockAngles& angles, bool pm) {
  isNoon_ = pm;
  finalAngle_ = MakeTime(angles[kMinute], angles[kHour], pm);
}

bool ClockFaceModel::StartTravel(const ClockAngles& target, bool pm, TravelWrap wrap) {
  if (isAnimating()) return false;
  count_ = TravelCount(finalAngle_, target, pm, wrap);
  return true;
}

std::int32_t ClockFaceModel::TravelCount(const ClockAngles& shown, const ClockAngles& target,
                                         bool pm, TravelWrap wrap) {
  float hourDifference = target[kHour] - shown[kHour];
  const float minuteDifference = target[kMinute] - shown[kMinute];
  if (WrapsAround(wrap, hourDifference, pm)) hourDifference += 360.0f;
  // The minute hand always turns forward; a minute "behind" borrows from the hour.
  const float minutes = minuteDifference > 0.0f ? minuteDifference / 6.0f
                                                : (minuteDifference + 360.0f) / 6.0f - 60.0f;
  return static_cast<std::int32_t>(std::floor(hourDifference / 30.0f) * 60.0f + minutes);
}

ClockFaceModel::StepResult ClockFaceModel::Step() {
  const std::int32_t left = count_;
  count_ = left - 1;
  if (left <= 0) return StepResult::Ended;
  const float oldMinute = finalAngle_[kMinute];
  const float newMinute = Wrap360(6.0f * RoundHalfEven((oldMinute + 6.0f) / 6.0f));
  CarryHour(oldMinute, newMinute);
  SetMinute(newMinute);
  UpdateDial();
  return StepResult::Moved;
}

void ClockFaceModel::TakeHand(engine::Vec2 fromCentre) {
  const float touch = TouchAngle(fromCentre);
  const float offSet = static_cast<float>(offSet_);
  const float minute = finalAngle_[kMinute];
  const float hour = finalAngle_[kHour] + finalAngle_[kHourShare];
  // The minute hand wins when both are near the touch.
  if (NearTwelve(touch, offSet)) {
    if (NearTwelve(minute, offSet)) {
      isMinute_ = true;
    } else if (NearTwelve(hour, offSet)) {
      isMinute_ = false;
    }
  } else if (Near(minute, touch, offSet)) {
    isMinute_ = true;
  } else if (Near(hour, touch, offSet)) {
    isMinute_ = false;
  }
}

bool ClockFaceModel::MoveHand(engine::Vec2 fromCentre) {
  if (fromCentre.Length() <= kDeadZone) return false;
  const float touch = TouchAngle(fromCentre);
  if (isMinute_) {
    MoveMinuteHand(touch);
  } else {
    MoveHourHand(touch);
  }
  UpdateDial();
  return true;
}

float ClockFaceModel::TouchAngle(engine::Vec2 fromCentre) {
  const float degrees = std::atan2(fromCentre.x, fromCentre.y) * kRadToDeg;
  return degrees < 0.0f ? degrees + 360.0f : degrees;
}

float ClockFaceModel::DialAngle(const ClockAngles& angles, bool pm) {
  return (pm ? 180.0f : 0.0f) + (angles[kHour] + angles[kHourShare]) / 2.0f;
}

float ClockFaceModel::NightAlpha(float dial) {
  if (dial >= 82.0f && dial <= 98.0f) return (98.0f - dial) / 16.0f;
  if (dial >= 262.0f && dial <= 278.0f) return 1.0f - (278.0f - dial) / 16.0f;
  if (dial < 90.0f) return 1.0f;
  if (dial <= 270.0f) return 0.0f;
  return 1.0f;
}

float ClockFaceModel::NewMinuteAngle(std::int32_t clockLevel) {
  switch (clockLevel) {
    case 1:
      return 180.0f * static_cast<float>(engine::Random::Range(0, 2));
    case 2:
      return 90.0f * static_cast<float>(engine::Random::Range(0, 4));
    case 3:
      return 30.0f * static_cast<float>(engine::Random::Range(0, 12));
    case 4:
      return 6.0f * static_cast<float>(engine::Random::Range(0, 60));
    default:
      return 0.0f;
  }
}

ClockAngles ClockFaceModel::MakeTime(float minuteAngle, float hourAngle, bool pm) {
  ClockAngles angles{minuteAngle, hourAngle, minuteAngle * 30.0f / 360.0f, 0.0f};
  angles[kDial] = DialAngle(angles, pm);
  return angles;
}

float ClockFaceModel::RoundHalfEven(float value) {
  return std::nearbyint(value);
}

float ClockFaceModel::Wrap360(float degrees) {
  float wrapped = std::fmod(degrees, 360.0f);
  if (wrapped < 0.0f) wrapped += 360.0f;
  // A tiny negative angle comes back as 360 after the addition.
  return wrapped >= 360.0f ? wrapped - 360.0f : wrapped;
}

void ClockFaceModel::SetMinute(float minuteAngle) {
  finalAngle_[kMinute] = minuteAngle;
  finalAngle_[kHourShare] = minuteAngle * 30.0f / 360.0f;
}

// The hour moves when the minute hand crosses twelve from within 30 degrees on either side; the
// half of the day changes when the hour passes between eleven and twelve.
void ClockFaceModel::CarryHour(float oldMinute, float newMinute) {
  float& hour = finalAngle_[kHour];
  if (newMinute <= 30.0f && oldMinute >= 330.0f) {
    if (hour + finalAngle_[kHourShare] >= 330.0f) TogglePm();
    hour = hour + 30.0f >= 360.0f ? hour - 330.0f : hour + 30.0f;
  } else if (newMinute >= 330.0f && oldMinute <= 30.0f) {
    hour = hour - 30.0f < 0.0f ? hour + 330.0f : hour - 30.0f;
    if (hour >= 330.0f) TogglePm();
  }
}

void ClockFaceModel::MoveMinuteHand(float touchAngle) {
  const float newMinute = Wrap360(6.0f * RoundHalfEven(touchAngle / 6.0f));
  CarryHour(finalAngle_[kMinute], newMinute);
  SetMinute(newMinute);
}

// The hour hand is drawn the minute share past its hour, so the hour is the one whose drawn hand
// lies nearest the finger.
void ClockFaceModel::MoveHourHand(float touchAngle) {
  const float newHour =
      Wrap360(30.0f * RoundHalfEven((touchAngle - finalAngle_[kHourShare]) / 30.0f));
  const float oldHour = finalAngle_[kHour];
  if ((newHour <= 30.0f && oldHour >= 330.0f) || (newHour >= 330.0f && oldHour <= 30.0f)) {
    TogglePm();
  }
  finalAngle_[kHour] = newHour;
}

void ClockFaceModel::TogglePm() {
  if (pmCarry_ == PmCarry::Toggles) isNoon_ = !isNoon_;
}

void ClockFaceModel::UpdateDial() {
  finalAngle_[kDial] = DialAngle(finalAngle_, isNoon_);
}
