#include "games/tell_the_time/am_pm_wheel.h"

#include <algorithm>

#include "games/clock/clock_time_text.h"
#include "games/tell_the_time/time_wheel.h"

std::string AmPmWheel::Label(int cell) const {
  // Which half each cell shows, top to bottom; none for a blank cell.
  enum Half { kNone, kAm, kPm };
  static constexpr std::array<Half, kCells> kAmChosen{kNone, kAm, kPm, kNone};
  static constexpr std::array<Half, kCells> kPmChosen{kAm, kPm, kNone, kNone};
  const Half half = (pm_ ? kPmChosen : kAmChosen)[static_cast<std::size_t>(cell)];
  return half == kNone ? "" : ClockTimeText::HalfOfDayText(half == kPm);
}

void AmPmWheel::Drag(float dy) {
  // Stops a unit short of the turn at which the blank cell beyond the chosen half would be drawn
  // as near the middle line as the chosen half is.
  constexpr float kShort = 1.0f;
  const float low = pm_ ? -TimeWheel::kCellStep : TimeWheel::kDownSnap + kShort;
  const float high = pm_ ? TimeWheel::kUpSnap - kShort : TimeWheel::kCellStep;
  height_ = std::clamp(height_ + TimeWheel::kDragGain * dy, low, high);
}

void AmPmWheel::Release() {
  if (height_ > TimeWheel::kUpSnap) pm_ = true;
  if (height_ < TimeWheel::kDownSnap) pm_ = false;
  height_ = 0.0f;
}

float AmPmWheel::RestHeight(int cell) {
  return TimeWheel::kCellStep * static_cast<float>(kMiddle - cell);
}

float AmPmWheel::DrawnHeight(int cell) const {
  return RestHeight(cell) + height_ + TimeWheel::kRestLift;
}
