#pragma once

#include "engine/core/signal.h"
#include "engine/render/selectable.h"

namespace engine {

// Calls its onClick handlers when a press on it is released over it, while it is interactable.
class Button : public Selectable, public IPointerClickHandler {
 public:
  Signal<>& onClick() { return onClick_; }
  void OnPointerClick(const PointerEventData& eventData) override;

 private:
  Signal<> onClick_;
};

}  // namespace engine
