#pragma once

#include <string_view>

#include "engine/core/math.h"

namespace engine {

class GameObject;

// Position, rotation about z and scale of one object, relative to its parent. A transform that is
// a rect transform also carries anchors, pivot and size; its local position then follows from the
// parent's rect.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  GameObject& gameObject() const { return owner_; }
  Transform* parent() const;
  int childCount() const;
  Transform* GetChild(int index) const;
  // Finds a descendant by a path of names ("A/B"), inactive objects included.
  Transform* Find(std::string_view path) const;
  void SetParent(Transform* parent, bool worldPositionStays = false);
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsLastSibling();

  Vec3 localPosition() const;
  void SetLocalPosition(Vec3 position);
  Vec3 position() const;
  void SetPosition(Vec3 worldPosition);
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 scale) { localScale_ = scale; }
  Vec3 lossyScale() const;
  // Rotation about z in degrees, counter-clockwise as seen on screen.
  float localEulerZ() const { return localEulerZ_; }
  void SetLocalEulerZ(float degrees) { localEulerZ_ = degrees; }
  float eulerZ() const;
  void SetEulerZ(float degrees);

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;

  // Rect transform data.
  bool isRect() const { return isRect_; }
  void MakeRect() { isRect_ = true; }
  Vec2 anchorMin() const { return anchorMin_; }
  Vec2 anchorMax() const { return anchorMax_; }
  Vec2 pivot() const { return pivot_; }
  Vec2 anchoredPosition() const { return anchoredPosition_; }
  Vec2 sizeDelta() const { return sizeDelta_; }
  void SetAnchors(Vec2 min, Vec2 max);
  void SetPivot(Vec2 pivot) { pivot_ = pivot; }
  void SetAnchoredPosition(Vec2 position) { anchoredPosition_ = position; }
  void SetSizeDelta(Vec2 size) { sizeDelta_ = size; }
  // The rect in local space, relative to the pivot.
  Rect rect() const;
  // The four world corners: lower-left, upper-left, upper-right, lower-right.
  void GetWorldCorners(Vec3 corners[4]) const;

 private:
  const Transform* RectParent() const;
  Vec2 RectSize() const;

  GameObject& owner_;
  Vec3 localPosition_;
  Vec3 localScale_{1, 1, 1};
  float localEulerZ_ = 0.0f;

  bool isRect_ = false;
  Vec2 anchorMin_{0.5f, 0.5f};
  Vec2 anchorMax_{0.5f, 0.5f};
  Vec2 pivot_{0.5f, 0.5f};
  Vec2 anchoredPosition_;
  Vec2 sizeDelta_{100, 100};
};

}  // namespace engine
