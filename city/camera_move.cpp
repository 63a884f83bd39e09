#include "city/camera_move.h"

#include <algorithm>

#include "city/city_control_manager.h"
#include "engine/core/screen.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/render/camera.h"
#include "engine/render/slider.h"

float CameraMove::MarginFor(float width, float height) {
  if (height <= 0.0f) return 0.0f;
  return (width * kReferenceHeight / height) / 100.0f * 0.5f * 0.5f;
}

engine::Transform* CameraMove::CameraTransform() const {
  engine::Camera* camera = engine::Camera::main();
  return camera ? &camera->transform() : nullptr;
}

void CameraMove::SetCameraX(float x) {
  engine::Transform* camera = CameraTransform();
  if (!camera) return;
  engine::Vec3 position = camera->position();
  camera->SetPosition({x, position.y, position.z});
}

void CameraMove::Start() {
  isStart = true;
  // One finger scrolls the town; a second one must not fight it (and this stays for the run).
  engine::Input::SetMultiTouchEnabled(false);
  const float margin = MarginFor(static_cast<float>(engine::Screen::width()),
                                 static_cast<float>(engine::Screen::height()));
  minX = curr_minX + margin;
  maxX = curr_maxX - margin;
  if (minimapSlider) minimapSlider->SetValue(engine::Prefs::GetFloat(kMinimapPositionKey, 0.5f));
  SetCameraX(engine::Prefs::GetFloat(kCameraPositionKey, 0.0f));
  if (!cityControlManager || !cityControlManager->isTutorial) isStart = false;
}

void CameraMove::PanBy(float dx) {
  engine::Transform* camera = CameraTransform();
  if (!camera) return;
  const float x = camera->position().x + dx;
  SetCameraX(std::clamp(x, minX, maxX));
  if (minimapSlider && maxX != 0.0f) minimapSlider->SetValue((x + maxX) / (2.0f * maxX));
}

void CameraMove::updateStartMove(engine::Vec2 click) {
  if (isEdit || isStart) return;
  touchStart = click;
}

void CameraMove::updateStayMove(engine::Vec2 click) {
  if (isEdit || isStart) return;
  isDragging = true;
  PanBy((touchStart.x - click.x) * speed);
}

void CameraMove::updateEndMove(engine::Vec2 /*click*/, bool /*isDrag*/) {
  if (isEdit || isStart) return;
  isDragging = false;
}

void CameraMove::FixedUpdate() {
  if (isStart || !isCollideBoundary) return;
  if (cityControlManager && cityControlManager->isTargetObjectCollide) return;
  PanBy(isMoveRight ? speed * kEdgeScrollFactor : -speed * kEdgeScrollFactor);
}

void CameraMove::OnSliderValueChanged() {
  isSliderUsed = true;
  if (isStart || !minimapSlider) return;
  CityControlManager* city = cityControlManager.get();
  if (city && city->isTutorial && city->tutorialProgress == 5) {
    city->tutorialProgress = 6;
    Invoke(&CameraMove::UpdateTutorialProgress, 1.0f);
  }
  SetCameraX(minX + (maxX - minX) * std::clamp(minimapSlider->value(), 0.0f, 1.0f));
}

void CameraMove::SavePosition() {
  if (engine::Transform* camera = CameraTransform())
    engine::Prefs::SetFloat(kCameraPositionKey, camera->position().x);
  if (minimapSlider) engine::Prefs::SetFloat(kMinimapPositionKey, minimapSlider->value());
}

void CameraMove::UpdateTutorialProgress() {
  if (cityControlManager) cityControlManager->TutorialProgress();
}
