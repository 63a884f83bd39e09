#include "services/input/movement_utils.h"

#include "services/input/controller_lookup.h"
#include "services/input/i_control_move_utils.h"
#include "engine/core/runtime.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/render/camera.h"

void MovementUtils::Start() {
  gameControlOwner_ = FindSceneController<IControlMoveUtils>(*this);
  gameControl_ = dynamic_cast<IControlMoveUtils*>(gameControlOwner_.get());
}

engine::Vec2 MovementUtils::WorldPoint(engine::Vec2 screen) const {
  engine::Camera* camera = engine::Camera::main();
  if (!camera) return screen;
  return camera->ScreenToWorldPoint({screen.x, screen.y, 0}).xy();
}

void MovementUtils::MoveCollider(engine::Vec2 world) {
  if (!playerCollid) return;
  engine::Transform& t = playerCollid->transform();
  t.SetPosition({world.x, world.y, t.position().z});
}

void MovementUtils::OnPointerDown(const engine::PointerEventData& eventData) {
  engine::Vec2 world = WorldPoint(eventData.position);
  // Only the first finger is followed; another one going down meanwhile starts nothing.
  if (isClick) return;
  isClick = true;
  isFirst = true;
  firstTouch = eventData.pointerId;
  MoveCollider(world);
  if (playerCollid) {
    playerCollid->SetEnabled(true);
    // What the finger lands on is known before its first drag, which may beat the physics step.
    if (auto* physics = engine::Runtime::Current().FindSystem<engine::Physics2DSystem>())
      physics->BeginContactsOf(*playerCollid);
  }
  if (gameControl_ && gameControlOwner_) gameControl_->updateStartMove(world);
}

void MovementUtils::OnDrag(const engine::PointerEventData& eventData) {
  engine::Vec2 world = WorldPoint(eventData.position);
  // Any finger's drag counts as movement of the touch, so a tap is a tap only when all is still.
  isFirst = false;
  if (eventData.pointerId != firstTouch) return;
  MoveCollider(world);
  if (gameControl_ && gameControlOwner_) gameControl_->updateStayMove(world);
}

void MovementUtils::OnPointerUp(const engine::PointerEventData& eventData) {
  EndTouch(eventData);
}

void MovementUtils::OnEndDrag(const engine::PointerEventData& eventData) {
  EndTouch(eventData);
}

void MovementUtils::EndTouch(const engine::PointerEventData& eventData) {
  engine::Vec2 world = WorldPoint(eventData.position);
  // A release sends both pointer-up and end-of-drag; the first ends the touch, the second finds
  // nothing followed.
  if (!isClick || eventData.pointerId != firstTouch) return;
  firstTouch = kNoTouch;
  isClick = false;
  MoveCollider(world);
  if (gameControl_ && gameControlOwner_) gameControl_->updateEndMove(world, !isFirst);
  if (playerCollid) playerCollid->SetEnabled(false);
}
