#include "engine/render/slider.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/canvas.h"

namespace engine {
namespace {

bool ContainsScreenPoint(const Transform& rect, Vec2 screenPoint) {
  return rect.rect().Contains(Canvas::ScreenToLocalPoint(rect, screenPoint));
}

}  // namespace

void Slider::OnEnable() {
  Selectable::OnEnable();
  UpdateVisuals();
}

void Slider::SetFillRect(GameObject* fill) {
  fillRect_ = fill;
  UpdateVisuals();
}

void Slider::SetHandleRect(GameObject* handle) {
  handleRect_ = handle;
  UpdateVisuals();
}

bool Slider::Assign(float value) {
  value = std::clamp(value, 0.0f, 1.0f);
  if (value == value_) return false;
  value_ = value;
  UpdateVisuals();
  return true;
}

void Slider::SetValue(float value) {
  if (Assign(value)) onValueChanged_.Emit(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  Assign(value);
}

void Slider::UpdateVisuals() {
  if (GameObject* fill = fillRect_.get()) {
    Transform& rect = fill->transform();
    rect.SetAnchors({0.0f, rect.anchorMin().y}, {value_, rect.anchorMax().y});
  }
  if (GameObject* handle = handleRect_.get()) {
    Transform& rect = handle->transform();
    rect.SetAnchors({value_, rect.anchorMin().y}, {value_, rect.anchorMax().y});
  }
}

const Transform& Slider::Track() const {
  for (GameObject* part : {handleRect_.get(), fillRect_.get()})
    if (part && part->parent()) return part->parent()->transform();
  return transform();
}

void Slider::FollowPointer(Vec2 screenPoint) {
  const Transform& track = Track();
  Rect area = track.rect();
  if (area.width <= 0.0f) return;
  Vec2 local = Canvas::ScreenToLocalPoint(track, screenPoint);
  SetValue((local.x - grabOffset_ - area.x) / area.width);
}

void Slider::OnPointerDown(const PointerEventData& eventData) {
  Selectable::OnPointerDown(eventData);
  if (!IsInteractable()) return;
  grabOffset_ = 0.0f;
  GameObject* handle = handleRect_.get();
  if (handle && ContainsScreenPoint(handle->transform(), eventData.position)) {
    const Transform& track = Track();
    Vec2 grab = Canvas::ScreenToLocalPoint(track, eventData.position);
    Rect area = track.rect();
    grabOffset_ = grab.x - (area.x + value_ * area.width);
    return;
  }
  FollowPointer(eventData.position);
}

void Slider::OnDrag(const PointerEventData& eventData) {
  if (IsInteractable()) FollowPointer(eventData.position);
}

}  // namespace engine
