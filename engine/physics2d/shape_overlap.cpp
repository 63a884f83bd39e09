#include "engine/physics2d/shape_overlap.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

float Dot(Vec2 a, Vec2 b) {
  return a.x * b.x + a.y * b.y;
}

// The point in the box's own frame, relative to its centre.
Vec2 ToBoxFrame(const WorldBox& box, Vec2 point) {
  Vec2 d = point - box.center;
  return {Dot(d, box.axisX), Dot(d, box.axisY)};
}

// Half the width of the box's shadow on `axis`.
float ProjectedRadius(const WorldBox& box, Vec2 axis) {
  return box.halfSize.x * std::abs(Dot(box.axisX, axis)) +
         box.halfSize.y * std::abs(Dot(box.axisY, axis));
}

bool BoxBox(const WorldBox& a, const WorldBox& b) {
  // Two boxes are apart exactly when one of their four edge directions separates them.
  Vec2 between = b.center - a.center;
  for (Vec2 axis : {a.axisX, a.axisY, b.axisX, b.axisY}) {
    if (std::abs(Dot(between, axis)) > ProjectedRadius(a, axis) + ProjectedRadius(b, axis))
      return false;
  }
  return true;
}

bool BoxCircle(const WorldBox& box, const WorldCircle& circle) {
  Vec2 local = ToBoxFrame(box, circle.center);
  Vec2 nearest{std::clamp(local.x, -box.halfSize.x, box.halfSize.x),
               std::clamp(local.y, -box.halfSize.y, box.halfSize.y)};
  Vec2 gap = local - nearest;
  return Dot(gap, gap) <= circle.radius * circle.radius;
}

bool CircleCircle(const WorldCircle& a, const WorldCircle& b) {
  Vec2 gap = a.center - b.center;
  float reach = a.radius + b.radius;
  return Dot(gap, gap) <= reach * reach;
}

struct OverlapVisitor {
  bool operator()(const WorldBox& a, const WorldBox& b) const { return BoxBox(a, b); }
  bool operator()(const WorldBox& a, const WorldCircle& b) const { return BoxCircle(a, b); }
  bool operator()(const WorldCircle& a, const WorldBox& b) const { return BoxCircle(b, a); }
  bool operator()(const WorldCircle& a, const WorldCircle& b) const { return CircleCircle(a, b); }
};

struct ContainsVisitor {
  Vec2 point;
  bool operator()(const WorldBox& box) const {
    Vec2 local = ToBoxFrame(box, point);
    return std::abs(local.x) <= box.halfSize.x && std::abs(local.y) <= box.halfSize.y;
  }
  bool operator()(const WorldCircle& circle) const {
    Vec2 gap = point - circle.center;
    return Dot(gap, gap) <= circle.radius * circle.radius;
  }
};

}  // namespace

bool ShapeOverlap::Overlap(const Shape2D& a, const Shape2D& b) {
  return std::visit(OverlapVisitor{}, a, b);
}

bool ShapeOverlap::Contains(const Shape2D& shape, Vec2 point) {
  return std::visit(ContainsVisitor{point}, shape);
}

}  // namespace engine
