#pragma once

#include "engine/core/component.h"
#include "engine/core/pointer_handlers.h"

namespace engine {
class CircleCollider2D;
}
class IControlMoveUtils;

// The drag relay: follows the first touch on its object, moves a collider with it, and reports
// the touch to the scene's controller in world coordinates.
class MovementUtils : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler,
                      public engine::IEndDragHandler {
 public:
  static constexpr int kNoTouch = -100;

  engine::Ref<engine::CircleCollider2D> playerCollid;  // scene setting
  int firstTouch = kNoTouch;
  bool isClick = false;
  bool isFirst = false;

  void Start() override;
  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnDrag(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
  void OnEndDrag(const engine::PointerEventData& eventData) override;

 private:
  void EndTouch(const engine::PointerEventData& eventData);
  engine::Vec2 WorldPoint(engine::Vec2 screen) const;
  void MoveCollider(engine::Vec2 world);

  IControlMoveUtils* gameControl_ = nullptr;
  engine::Ref<engine::Component> gameControlOwner_;
};
