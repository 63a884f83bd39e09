#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/pointer_handlers.h"

class ItemsMove;

// The tick or the cross above an item being placed. A press arms the choice by the control's
// tag ("Confirm" or "Cancel"); the release on it carries it out.
class ItemConfirmCancel : public engine::Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler {
 public:
  static constexpr const char* kConfirmTag = "Confirm";
  static constexpr const char* kCancelTag = "Cancel";

  engine::Ref<ItemsMove> itemsMove;
  bool isConfirm = false;

  void OnPointerDown(const engine::PointerEventData& eventData) override;
  void OnPointerUp(const engine::PointerEventData& eventData) override;
};
