#include "engine/core/transform.h"

#include <cmath>

#include "engine/core/game_object.h"

namespace engine {
namespace {

Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0.0f) return v;
  float radians = degrees * kDegToRad;
  float c = std::cos(radians);
  float s = std::sin(radians);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

}  // namespace

Transform* Transform::parent() const {
  GameObject* p = owner_.parent();
  return p ? &p->transform() : nullptr;
}

int Transform::childCount() const {
  return owner_.childCount();
}

Transform* Transform::GetChild(int index) const {
  return &owner_.GetChild(index)->transform();
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = owner_.FindChild(path);
  return found ? &found->transform() : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  Vec3 world = position();
  owner_.SetParent(newParent ? &newParent->gameObject() : nullptr);
  if (worldPositionStays) SetPosition(world);
}

int Transform::GetSiblingIndex() const {
  return owner_.GetSiblingIndex();
}
void Transform::SetSiblingIndex(int index) {
  owner_.SetSiblingIndex(index);
}
void Transform::SetAsLastSibling() {
  owner_.SetSiblingIndex(owner_.parent() ? owner_.parent()->childCount() - 1 : 0);
}

const Transform* Transform::RectParent() const {
  const Transform* p = parent();
  return (isRect_ && p && p->isRect_) ? p : nullptr;
}

Vec2 Transform::RectSize() const {
  const Transform* p = RectParent();
  if (!p) return sizeDelta_;
  Vec2 parentSize = p->RectSize();
  return {(anchorMax_.x - anchorMin_.x) * parentSize.x + sizeDelta_.x,
          (anchorMax_.y - anchorMin_.y) * parentSize.y + sizeDelta_.y};
}

Rect Transform::rect() const {
  Vec2 size = RectSize();
  return {-pivot_.x * size.x, -pivot_.y * size.y, size.x, size.y};
}

Vec3 Transform::localPosition() const {
  const Transform* p = RectParent();
  if (!p) return localPosition_;
  Rect parentRect = p->rect();
  Vec2 anchorLow{parentRect.x + anchorMin_.x * parentRect.width,
                 parentRect.y + anchorMin_.y * parentRect.height};
  Vec2 anchorSpan{(anchorMax_.x - anchorMin_.x) * parentRect.width,
                  (anchorMax_.y - anchorMin_.y) * parentRect.height};
  // The pivot sits inside the anchor box where the size delta spreads around the pivot.
  Vec2 pivotPoint{anchorLow.x + anchorSpan.x * pivot_.x, anchorLow.y + anchorSpan.y * pivot_.y};
  return {pivotPoint.x + anchoredPosition_.x, pivotPoint.y + anchoredPosition_.y, localPosition_.z};
}

void Transform::SetLocalPosition(Vec3 position) {
  if (!RectParent()) {
    localPosition_ = position;
    return;
  }
  Vec3 current = localPosition();
  anchoredPosition_ = anchoredPosition_ + Vec2{position.x - current.x, position.y - current.y};
  localPosition_.z = position.z;
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
  Vec2 rotated = Rotate(scaled, localEulerZ_);
  Vec3 own = localPosition();
  Vec3 inParent{own.x + rotated.x, own.y + rotated.y, own.z + local.z * localScale_.z};
  const Transform* p = parent();
  return p ? p->TransformPoint(inParent) : inParent;
}

Vec3 Transform::InverseTransformPoint(Vec3 world) const {
  const Transform* p = parent();
  Vec3 inParent = p ? p->InverseTransformPoint(world) : world;
  Vec3 own = localPosition();
  Vec2 offset = Rotate({inParent.x - own.x, inParent.y - own.y}, -localEulerZ_);
  auto divide = [](float v, float s) { return s == 0.0f ? 0.0f : v / s; };
  return {divide(offset.x, localScale_.x), divide(offset.y, localScale_.y),
          divide(inParent.z - own.z, localScale_.z)};
}

Vec3 Transform::position() const {
  const Transform* p = parent();
  Vec3 own = localPosition();
  return p ? p->TransformPoint(own) : own;
}

void Transform::SetPosition(Vec3 worldPosition) {
  const Transform* p = parent();
  SetLocalPosition(p ? p->InverseTransformPoint(worldPosition) : worldPosition);
}

Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  if (!p) return localScale_;
  Vec3 ps = p->lossyScale();
  return {ps.x * localScale_.x, ps.y * localScale_.y, ps.z * localScale_.z};
}

float Transform::eulerZ() const {
  const Transform* p = parent();
  return (p ? p->eulerZ() : 0.0f) + localEulerZ_;
}

void Transform::SetEulerZ(float degrees) {
  const Transform* p = parent();
  localEulerZ_ = degrees - (p ? p->eulerZ() : 0.0f);
}

void Transform::SetAnchors(Vec2 min, Vec2 max) {
  anchorMin_ = min;
  anchorMax_ = max;
}

void Transform::GetWorldCorners(Vec3 corners[4]) const {
  Rect r = rect();
  corners[0] = TransformPoint({r.x, r.y, 0});
  corners[1] = TransformPoint({r.x, r.y + r.height, 0});
  corners[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
  corners[3] = TransformPoint({r.x + r.width, r.y, 0});
}

}  // namespace engine
