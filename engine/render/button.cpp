#include "engine/render/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) onClick_.Emit();
}

}  // namespace engine
