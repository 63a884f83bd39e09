#include "engine/render/scroll_rect.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/canvas.h"

namespace engine {
namespace {

Rect BoundsIn(const Transform& space, const Transform& rect) {
  Vec3 corners[4];
  rect.GetWorldCorners(corners);
  Vec2 low = space.InverseTransformPoint(corners[0]).xy();
  Vec2 high = low;
  for (const Vec3& corner : corners) {
    Vec2 local = space.InverseTransformPoint(corner).xy();
    low = {std::min(low.x, local.x), std::min(low.y, local.y)};
    high = {std::max(high.x, local.x), std::max(high.y, local.y)};
  }
  return {low.x, low.y, high.x - low.x, high.y - low.y};
}

float Along(Vec2 v, int axis) {
  return axis == 0 ? v.x : v.y;
}
float Extent(const Rect& r, int axis) {
  return axis == 0 ? r.width : r.height;
}

}  // namespace

void ScrollRect::Awake() {
  transform().MakeRect();
}

GameObject* ScrollRect::viewport() const {
  GameObject* view = viewport_.get();
  return view ? view : &gameObject();
}

Rect ScrollRect::ViewBounds() const {
  return viewport()->transform().rect();
}

Rect ScrollRect::ContentBounds() const {
  return BoundsIn(viewport()->transform(), content_->transform());
}

void ScrollRect::MoveContent(Vec2 viewOffset) {
  Transform& content = content_->transform();
  const Transform& view = viewport()->transform();
  Vec3 from = view.TransformPoint({0, 0, 0});
  Vec3 to = view.TransformPoint({viewOffset.x, viewOffset.y, 0});
  content.SetPosition(content.position() + (to - from));
}

Vec2 ScrollRect::ClampOffset(Rect content) const {
  Rect view = ViewBounds();
  Vec2 offset;
  if (content.width <= view.width) {
    offset.x = view.x - content.x;
  } else {
    offset.x = std::clamp(content.x, view.x + view.width - content.width, view.x) - content.x;
  }
  if (content.height <= view.height) {
    offset.y = (view.y + view.height) - (content.y + content.height);
  } else {
    offset.y = std::clamp(content.y, view.y + view.height - content.height, view.y) - content.y;
  }
  return offset;
}

Vec2 ScrollRect::normalizedPosition() const {
  if (!content_) return {0, 0};
  Rect content = ContentBounds();
  Rect view = ViewBounds();
  Vec2 position;
  float rangeX = content.width - view.width;
  float rangeY = content.height - view.height;
  if (rangeX > 0.0f) position.x = std::clamp((view.x - content.x) / rangeX, 0.0f, 1.0f);
  if (rangeY > 0.0f) position.y = std::clamp((view.y - content.y) / rangeY, 0.0f, 1.0f);
  return position;
}

void ScrollRect::SetAxis(int axis, float position) {
  if (!content_) return;
  Rect content = ContentBounds();
  Rect view = ViewBounds();
  float range = Extent(content, axis) - Extent(view, axis);
  if (range <= 0.0f) return;
  float wantedLow = Along(view.min(), axis) - std::clamp(position, 0.0f, 1.0f) * range;
  float move = wantedLow - Along(content.min(), axis);
  MoveContent(axis == 0 ? Vec2{move, 0} : Vec2{0, move});
}

void ScrollRect::SetNormalizedPosition(Vec2 position) {
  SetAxis(0, position.x);
  SetAxis(1, position.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float position) {
  SetAxis(0, position);
}
void ScrollRect::SetVerticalNormalizedPosition(float position) {
  SetAxis(1, position);
}

void ScrollRect::OnBeginDrag(const PointerEventData& eventData) {
  if (!content_ || !isActiveAndEnabled()) return;
  dragging_ = true;
  const Transform& view = viewport()->transform();
  // From the press, so the content stays under the finger over the drag threshold too.
  dragStartPointer_ = Canvas::ScreenToLocalPoint(view, eventData.pressPosition);
  dragStartContent_ = ContentBounds().min();
}

void ScrollRect::OnDrag(const PointerEventData& eventData) {
  if (!dragging_ || !content_) return;
  Vec2 pointer = Canvas::ScreenToLocalPoint(viewport()->transform(), eventData.position);
  Vec2 wanted = dragStartContent_ + (pointer - dragStartPointer_);
  Rect content = ContentBounds();
  Vec2 offset{horizontal_ ? wanted.x - content.x : 0.0f, vertical_ ? wanted.y - content.y : 0.0f};
  Rect moved{content.x + offset.x, content.y + offset.y, content.width, content.height};
  Vec2 clamp = ClampOffset(moved);
  if (horizontal_) offset.x += clamp.x;
  if (vertical_) offset.y += clamp.y;
  MoveContent(offset);
}

void ScrollRect::OnEndDrag(const PointerEventData&) {
  dragging_ = false;
}

}  // namespace engine
