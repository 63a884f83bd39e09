#include "games/frame/clock_hand_drag.h"

#include "services/input/player_utils.h"
#include "engine/audio/audio_source.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/render/sprite_renderer.h"
#include "games/clock/clock_face_model.h"

void ClockHandDrag::TakeFinger(const PlayerUtils* controlCollid) {
  if (!controlCollid) return;
  playerSprite = controlCollid->GetComponent<engine::SpriteRenderer>();
  playerCollid = controlCollid->GetComponent<engine::CircleCollider2D>();
}

engine::Vec2 ClockHandDrag::FromCentre(engine::Vec2 click) const {
  if (!clickOnClock) return click;
  return click - clickOnClock->transform().position().xy();
}

void ClockHandDrag::Take(ClockFaceModel& clock, engine::Vec2 click) {
  isMoving = true;
  isSetting = true;
  StopTick();
  clock.TakeHand(FromCentre(click));
}

bool ClockHandDrag::Move(ClockFaceModel& clock, engine::Vec2 click, bool mayMove) {
  bool moved = false;
  const engine::Vec2 fromCentre = FromCentre(click);
  if (mayMove && isSetting && hitCollid && fromCentre.Length() > ClockFaceModel::kDeadZone) {
    if (engine::AudioSource* tick = dragTick.get(); tick && !tick->isPlaying()) tick->Play();
    moved = clock.MoveHand(fromCentre);
  }
  // A touch that began off the clock must not take it later in the same touch.
  if (!hitCollid && playerCollid) playerCollid->SetEnabled(false);
  return moved;
}

bool ClockHandDrag::Release(const ClockFaceModel& clock, bool locked) {
  StopTick();
  // Without the hit zone the touch stays open: the next one moves the hand chosen before.
  if (locked || !hitCollid) return false;
  if (engine::SpriteRenderer* sprite = playerSprite.get()) sprite->SetSprite(nullptr);
  hitCollid = nullptr;
  if (clock.isAnimating() || !isMoving) return false;
  isMoving = false;
  if (!isSetting) return false;
  isSetting = false;
  return true;
}

bool ClockHandDrag::Hold(engine::Collider2D& zone, bool locked) {
  if (locked || hitCollid) return false;
  hitCollid = &zone;
  return true;
}

void ClockHandDrag::StopTick() {
  if (engine::AudioSource* tick = dragTick.get()) tick->Stop();
}
