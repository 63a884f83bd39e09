#include "services/input/player_utils.h"

#include "services/input/controller_lookup.h"
#include "services/input/i_control_collid_utils.h"
#include "engine/physics2d/collider_2d.h"

void PlayerUtils::Start() {
  gameControlOwner_ = FindSceneController<IControlCollidUtils>(*this);
  gameControl_ = dynamic_cast<IControlCollidUtils*>(gameControlOwner_.get());
}

void PlayerUtils::Report(engine::Collider2D& other, bool isEnter) {
  if (!gameControl_ || !gameControlOwner_) return;
  if (other.CompareTag("HitZone")) gameControl_->updateHitCollider(other, isEnter);
  if (other.CompareTag("ActiveZone")) gameControl_->updateActiveCollider(other, isEnter);
}
