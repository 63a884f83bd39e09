#pragma once

#include <vector>

#include "engine/core/math.h"

namespace engine::uitk {

// A stroked open polyline, in panel units.
struct StrokedPath {
  std::vector<Vec2> points;
  float lineWidth = 1.0f;
  Color color;
};

// The 2D drawing a custom element does on repaint: paths of straight lines, stroked with the
// current width and colour. It only records; the panel turns the strokes into quads.
class Painter2D {
 public:
  float lineWidth = 1.0f;
  Color strokeColor = Color::Black();

  void BeginPath();
  void MoveTo(Vec2 point);
  void LineTo(Vec2 point);
  // The ellipse as the closed polyline of `segments` + 1 points, starting at its right-most point.
  void Ellipse(Vec2 center, Vec2 radii, int segments = 32);
  void Stroke();

  const std::vector<StrokedPath>& strokes() const { return strokes_; }
  void Clear() { strokes_.clear(); path_.clear(); }

 private:
  std::vector<Vec2> path_;
  std::vector<StrokedPath> strokes_;
};

}  // namespace engine::uitk
