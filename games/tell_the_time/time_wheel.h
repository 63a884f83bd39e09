#pragma once

#include <array>
#include <string>

// One number wheel of the answer: five cells on a drum, the middle one the chosen value. The
// drum turns with the finger, steps a cell every 270 units and snaps to a cell when let go.
class TimeWheel {
 public:
  enum class Kind { Hour24, Hour12, Minute };
  static constexpr int kCells = 5;
  static constexpr int kMiddle = 2;
  static constexpr float kCellStep = 270.0f;
  // Wheel units per world unit of finger travel.
  static constexpr float kDragGain = 300.0f;
  // Let go this far up it goes one on, this far down one back; the two differ on purpose.
  static constexpr float kUpSnap = 120.0f;
  static constexpr float kDownSnap = -150.0f;
  // The cells are drawn this far above the window's middle line, so that the line lies halfway
  // between the two thresholds: the cell drawn nearest it is always the one a release keeps.
  static constexpr float kRestLift = -(kUpSnap + kDownSnap) / 2.0f;

  explicit TimeWheel(Kind kind);

  Kind kind() const { return kind_; }
  int modulus() const;
  // Cell k holds start + k.
  void Fill(int start);
  // A random start, as when the game opens.
  void FillRandom();
  int Value(int cell) const;
  // The chosen number as written: 12-hour wheels read 1 to 12, others 0 to modulus - 1.
  int Chosen() const;
  std::string Label(int cell) const;
  // The drum's offset from rest, within one cell step either way.
  float height() const { return height_; }
  // The finger moved `dy` world units (up is positive); true when the labels changed.
  bool Drag(float dy);
  // Snaps to the nearest cell by the two thresholds and comes to rest.
  void Release();
  // The cell's height at rest, top to bottom: 540, 270, 0, -270, -540.
  static float RestHeight(int cell);
  // Where the cell is drawn now, in the same units, from the window's middle line.
  float DrawnHeight(int cell) const;
  // Squashes the cells towards the drum's top and bottom.
  float CellScale(int cell) const;
  // The squash of a cell that stands `offset` units from the drum's middle.
  static float CellScaleAt(float offset);

 private:
  void Shift(int steps);

  Kind kind_;
  std::array<int, kCells> values_{};
  float height_ = 0.0f;
};
