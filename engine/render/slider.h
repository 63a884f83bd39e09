#pragma once

#include "engine/core/object.h"
#include "engine/core/signal.h"
#include "engine/render/selectable.h"

namespace engine {

class GameObject;

// A horizontal value from 0 (left) to 1 (right), set by pressing or dragging along its track. The
// fill's right anchor and the handle's anchors follow the value.
class Slider : public Selectable, public IDragHandler {
 public:
  float value() const { return value_; }
  // Clamped to 0..1; onValueChanged fires when the value changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  Signal<float>& onValueChanged() { return onValueChanged_; }

  GameObject* fillRect() const { return fillRect_.get(); }
  void SetFillRect(GameObject* fill);
  GameObject* handleRect() const { return handleRect_.get(); }
  void SetHandleRect(GameObject* handle);

  void OnPointerDown(const PointerEventData& eventData) override;
  void OnDrag(const PointerEventData& eventData) override;
  void OnEnable() override;

 private:
  // The rect the value runs along: the handle's parent, else the fill's parent, else the slider.
  const Transform& Track() const;
  void FollowPointer(Vec2 screenPoint);
  void UpdateVisuals();
  bool Assign(float value);

  float value_ = 0.0f;
  Signal<float> onValueChanged_;
  Ref<GameObject> fillRect_;
  Ref<GameObject> handleRect_;
  // Where on the handle it was grabbed, so that grabbing it does not make it jump.
  float grabOffset_ = 0.0f;
};

}  // namespace engine
