#pragma once

#include <array>
#include <string>

// The half-of-the-day wheel: "AM" or "PM" in its middle cell, turned by the finger towards the
// other half of the day and snapped by the same thresholds as the number wheels.
class AmPmWheel {
 public:
  static constexpr int kCells = 4;
  static constexpr int kMiddle = 1;

  bool pm() const { return pm_; }
  float height() const { return height_; }
  std::string Label(int cell) const;
  void Drag(float dy);
  void Release();
  // Cells at rest sit at 270, 0, -270, -540.
  static float RestHeight(int cell);
  // Where the cell is drawn now, from the window's middle line, as on the number wheels.
  float DrawnHeight(int cell) const;

 private:
  bool pm_ = false;
  float height_ = 0.0f;
};
