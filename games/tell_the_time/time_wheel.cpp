#include "games/tell_the_time/time_wheel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/random.h"

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kDrumHalfTurn = 1080.0f;

int NonNegativeModulo(int value, int modulus) {
  return ((value % modulus) + modulus) % modulus;
}

std::string TwoDigits(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value);
  return text;
}

}  // namespace

TimeWheel::TimeWheel(Kind kind) : kind_(kind) {
  Fill(kind == Kind::Hour12 ? 1 : 0);
}

int TimeWheel::modulus() const {
  switch (kind_) {
    case Kind::Hour24:
      return 24;
    case Kind::Hour12:
      return 12;
    case Kind::Minute:
      return 60;
  }
  return 60;
}

void TimeWheel::Fill(int start) {
  for (int k = 0; k < kCells; ++k) values_[k] = NonNegativeModulo(start + k, modulus());
}

void TimeWheel::FillRandom() {
  if (kind_ == Kind::Hour12) {
    Fill(engine::Random::Range(1, 12));
  } else {
    Fill(engine::Random::Range(0, modulus() - 1));
  }
}

int TimeWheel::Value(int cell) const {
  return values_[static_cast<std::size_t>(cell)];
}

int TimeWheel::Chosen() const {
  const int value = Value(kMiddle);
  return kind_ == Kind::Hour12 && value == 0 ? 12 : value;
}

std::string TimeWheel::Label(int cell) const {
  const int value = Value(cell);
  if (kind_ == Kind::Hour12) return TwoDigits(value == 0 ? 12 : value);
  return TwoDigits(value);
}

bool TimeWheel::Drag(float dy) {
  const float moved = height_ + kDragGain * dy;
  const int steps = static_cast<int>(std::trunc(moved / kCellStep));
  height_ = std::fmod(moved, kCellStep);
  if (steps == 0) return false;
  Shift(steps);
  return true;
}

void TimeWheel::Release() {
  int steps = 0;
  if (height_ > kUpSnap) steps = 1;
  if (height_ < kDownSnap) steps = -1;
  Shift(steps);
  height_ = 0.0f;
}

void TimeWheel::Shift(int steps) {
  Fill(Value(kMiddle) + steps - kMiddle);
}

float TimeWheel::RestHeight(int cell) {
  return kCellStep * static_cast<float>(kMiddle - cell);
}

float TimeWheel::DrawnHeight(int cell) const {
  return RestHeight(cell) + height_ + kRestLift;
}

float TimeWheel::CellScale(int cell) const {
  return CellScaleAt(RestHeight(cell) + height_);
}

float TimeWheel::CellScaleAt(float offset) {
  return std::max(0.0f, std::cos(offset * kPi / kDrumHalfTurn));
}
