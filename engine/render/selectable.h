#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/pointer_handlers.h"
#include "engine/render/graphic.h"

namespace engine {

// The colours a selectable multiplies its target graphic with, by state.
struct ColorBlock {
  Color normalColor = Color::White();
  Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
  Color disabledColor{0.784f, 0.784f, 0.784f, 0.502f};
};

// A UI control that can be switched off and tints its target graphic while pressed or off.
class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  bool interactable() const { return interactable_; }
  void SetInteractable(bool interactable);
  // Interactable and enabled on an active object.
  bool IsInteractable() const { return interactable_ && isActiveAndEnabled(); }
  // The graphic on the same object unless set.
  Graphic* targetGraphic() const { return targetGraphic_.get(); }
  void SetTargetGraphic(Graphic* graphic);
  const ColorBlock& colors() const { return colors_; }
  void SetColors(const ColorBlock& colors);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnPointerUp(const PointerEventData& eventData) override;
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 protected:
  bool pressed() const { return pressed_; }

 private:
  void ApplyTint();

  bool interactable_ = true;
  bool pressed_ = false;
  Ref<Graphic> targetGraphic_;
  ColorBlock colors_;
};

}  // namespace engine
