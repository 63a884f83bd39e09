#include "city/item_confirm_cancel.h"

#include "city/items_move.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_raycast.h"

void ItemConfirmCancel::OnPointerDown(const engine::PointerEventData& /*eventData*/) {
  if (gameObject().CompareTag(kConfirmTag))
    isConfirm = true;
  else if (gameObject().CompareTag(kCancelTag))
    isConfirm = false;
}

void ItemConfirmCancel::OnPointerUp(const engine::PointerEventData& eventData) {
  // Only a release on the control itself counts; sliding off it is a change of mind.
  if (engine::PointerRaycast::Topmost(eventData.position) != &gameObject()) return;
  if (!itemsMove) return;
  if (isConfirm)
    itemsMove->ConfirmButton();
  else
    itemsMove->CancelButton();
}
