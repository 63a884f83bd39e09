#pragma once

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class CircleCollider2D;
class Collider2D;
class GameObject;
class SpriteRenderer;
}  // namespace engine
class ClockFaceModel;
class PlayerUtils;

// The child's finger on a clock whose hands it sets: which hand a touch takes, moving it, and
// the release that ends a setting. The game checks its own guards and draws and speaks the clock;
// this keeps the touch's state.
class ClockHandDrag {
 public:
  // Scene settings: the clock's centre and the looping tick heard while a hand moves.
  engine::Ref<engine::GameObject> clickOnClock;
  engine::Ref<engine::AudioSource> dragTick;
  // The finger object's parts, taken from its contact relay when the game starts.
  engine::Ref<engine::SpriteRenderer> playerSprite;
  engine::Ref<engine::CircleCollider2D> playerCollid;

  // A touch has begun on the clock and not yet ended over its hit zone.
  bool isMoving = false;
  // The touch may move a hand; cleared by the release that speaks the clock.
  bool isSetting = false;
  // The clock's hit zone, once the finger has touched it during this touch.
  engine::Ref<engine::Collider2D> hitCollid;

  void TakeFinger(const PlayerUtils* controlCollid);
  // A new touch: chooses the hand it moves.
  void Take(ClockFaceModel& clock, engine::Vec2 click);
  // A moved touch; `mayMove` holds the game's guards. True when a hand moved.
  bool Move(ClockFaceModel& clock, engine::Vec2 click, bool mayMove);
  // The end of a touch; true when it ends a setting, after which the game speaks the clock.
  bool Release(const ClockFaceModel& clock, bool locked);
  // The finger reached a hit zone; true when it holds the zone from now on.
  bool Hold(engine::Collider2D& zone, bool locked);

  engine::Vec2 FromCentre(engine::Vec2 click) const;

 private:
  void StopTick();
};
