#include "services/ui/screen_fit_record.h"

#include "engine/render/canvas_scaler.h"

ScreenFitRecord& ScreenFitRecord::Of(engine::GameObject& object) {
  if (auto* existing = object.GetComponent<ScreenFitRecord>()) return *existing;
  auto* record = object.AddComponent<ScreenFitRecord>();
  const engine::Transform& t = object.transform();
  record->localScale_ = t.localScale();
  record->localPosition_ = t.localPosition();
  record->anchoredPosition_ = t.anchoredPosition();
  record->sizeDelta_ = t.sizeDelta();
  record->rect_ = t.isRect();
  if (auto* scaler = object.GetComponent<engine::CanvasScaler>())
    record->match_ = scaler->matchWidthOrHeight();
  return *record;
}

void ScreenFitRecord::Restore() {
  engine::Transform& t = transform();
  t.SetLocalScale(localScale_);
  if (rect_) {
    t.SetAnchoredPosition(anchoredPosition_);
    t.SetSizeDelta(sizeDelta_);
  } else {
    t.SetLocalPosition(localPosition_);
  }
  if (auto* scaler = GetComponent<engine::CanvasScaler>(); scaler && match_)
    scaler->SetMatchWidthOrHeight(*match_);
}
