#include "services/ui/near_square_top_pin.h"

#include <algorithm>
#include <limits>

#include "services/ui/screen_shape.h"

NearSquareTopPin* NearSquareTopPin::Apply(engine::GameObject* target, float direction) {
  if (!target) return nullptr;
  auto* pin = target->GetComponent<NearSquareTopPin>();
  if (!pin) {
    pin = target->AddComponent<NearSquareTopPin>();
    pin->Record();
  }
  pin->direction_ = direction;
  pin->appliedLift_ = std::numeric_limits<float>::quiet_NaN();
  pin->FitToCanvas();
  return pin;
}

void NearSquareTopPin::Record() {
  const engine::Transform& t = transform();
  rect_ = t.isRect();
  authoredPosition_ = t.localPosition();
  authoredAnchored_ = t.anchoredPosition();
  recorded_ = true;
}

float NearSquareTopPin::Share() const {
  if (!rect_) return 0.5f;
  const engine::Transform& t = transform();
  if (t.anchorMin().y != t.anchorMax().y) return 0.5f;
  const float anchor = t.anchorMin().y;
  return direction_ > 0.0f ? 1.0f - anchor : anchor;
}

void NearSquareTopPin::FitToCanvas() {
  if (!recorded_) return;
  float height = 0.0f;
  float designHeight = 0.0f;
  if (!canvas_.Measure(gameObject(), height, designHeight)) return;
  const float lift = std::max(0.0f, height - designHeight) * Share() * direction_;
  if (screen_shape::Approximately(lift, appliedLift_)) return;
  appliedLift_ = lift;
  engine::Transform& t = transform();
  if (rect_) {
    t.SetAnchoredPosition({authoredAnchored_.x, authoredAnchored_.y + lift});
  } else {
    t.SetLocalPosition({authoredPosition_.x, authoredPosition_.y + lift, authoredPosition_.z});
  }
}
