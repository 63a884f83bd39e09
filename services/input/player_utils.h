#pragma once

#include "engine/core/component.h"
#include "engine/physics2d/trigger_handler_2d.h"

class IControlCollidUtils;

// The contact relay: passes the trigger contacts of its collider with "HitZone" and
// "ActiveZone" colliders to the scene's controller.
class PlayerUtils : public engine::Component, public engine::ITriggerHandler2D {
 public:
  void Start() override;
  void OnTriggerEnter2D(engine::Collider2D& other) override { Report(other, true); }
  void OnTriggerExit2D(engine::Collider2D& other) override { Report(other, false); }

 private:
  void Report(engine::Collider2D& other, bool isEnter);

  IControlCollidUtils* gameControl_ = nullptr;
  engine::Ref<engine::Component> gameControlOwner_;
};
