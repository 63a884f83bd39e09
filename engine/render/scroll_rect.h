#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/pointer_handlers.h"

namespace engine {

class GameObject;

// Moves its content under its viewport by dragging, kept within the content's edges (no
// elasticity, no inertia). A normalised position of 0 shows the content's left or bottom edge,
// 1 its right or top edge.
class ScrollRect : public Component,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
 public:
  GameObject* content() const { return content_.get(); }
  void SetContent(GameObject* content) { content_ = content; }
  // The scroll rect's own object unless set.
  GameObject* viewport() const;
  void SetViewport(GameObject* viewport) { viewport_ = viewport; }
  bool horizontal() const { return horizontal_; }
  void SetHorizontal(bool horizontal) { horizontal_ = horizontal; }
  bool vertical() const { return vertical_; }
  void SetVertical(bool vertical) { vertical_ = vertical; }

  // 0 on an axis where the content does not exceed the viewport.
  Vec2 normalizedPosition() const;
  void SetNormalizedPosition(Vec2 position);
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float position);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float position);

  void OnBeginDrag(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEndDrag(const PointerEventData& eventData) override;
  void Awake() override;

 private:
  // The content's box in the viewport's local space.
  Rect ContentBounds() const;
  Rect ViewBounds() const;
  // Moves the content by an offset given in the viewport's local space.
  void MoveContent(Vec2 viewOffset);
  // The offset that brings the content back within its edges.
  Vec2 ClampOffset(Rect content) const;
  void SetAxis(int axis, float position);

  Ref<GameObject> content_;
  Ref<GameObject> viewport_;
  bool horizontal_ = true;
  bool vertical_ = true;
  bool dragging_ = false;
  Vec2 dragStartPointer_;
  Vec2 dragStartContent_;
};

}  // namespace engine
