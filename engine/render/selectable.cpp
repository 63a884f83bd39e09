#include "engine/render/selectable.h"

namespace engine {

void Selectable::Awake() {
  transform().MakeRect();
  if (!targetGraphic_) targetGraphic_ = GetComponent<Graphic>();
}

void Selectable::OnEnable() {
  ApplyTint();
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* graphic = targetGraphic_.get()) graphic->SetStateTint(Color::White());
}

void Selectable::SetInteractable(bool interactable) {
  interactable_ = interactable;
  if (!interactable) pressed_ = false;
  ApplyTint();
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
  if (Graphic* old = targetGraphic_.get()) old->SetStateTint(Color::White());
  targetGraphic_ = graphic;
  ApplyTint();
}

void Selectable::SetColors(const ColorBlock& colors) {
  colors_ = colors;
  ApplyTint();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  ApplyTint();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyTint();
}

void Selectable::ApplyTint() {
  Graphic* graphic = targetGraphic_.get();
  if (!graphic) return;
  if (!interactable_)
    graphic->SetStateTint(colors_.disabledColor);
  else if (pressed_)
    graphic->SetStateTint(colors_.pressedColor);
  else
    graphic->SetStateTint(colors_.normalColor);
}

}  // namespace engine
