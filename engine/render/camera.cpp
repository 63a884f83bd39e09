#include "engine/render/camera.h"

#include <vector>

#include "engine/core/process_local.h"
#include "engine/core/screen.h"

namespace engine {
namespace {

// Enabled cameras in the order they were enabled.
std::vector<Ref<Camera>>& EnabledCameras() {
  static ProcessLocal<std::vector<Ref<Camera>>> cameras;
  return *cameras;
}

}  // namespace

Camera* Camera::main() {
  for (const Ref<Camera>& camera : EnabledCameras())
    if (camera && camera->isActiveAndEnabled() && camera->gameObject().CompareTag(kMainCameraTag))
      return camera.get();
  return nullptr;
}

void Camera::OnEnable() {
  auto& cameras = EnabledCameras();
  std::erase_if(cameras, [this](const Ref<Camera>& c) { return !c || c == this; });
  cameras.emplace_back(this);
}

void Camera::OnDisable() {
  std::erase_if(EnabledCameras(), [this](const Ref<Camera>& c) { return !c || c == this; });
}

void Camera::SetOrthographicSize(float size) {
  if (size > 0.0f) orthographicSize_ = size;
}

float Camera::aspect() const {
  return Screen::height() > 0 ? static_cast<float>(Screen::width()) / Screen::height() : 1.0f;
}

Vec2 Camera::halfExtents() const {
  return {orthographicSize_ * aspect(), orthographicSize_};
}

float Camera::PixelsPerUnit() const {
  return Screen::height() > 0 ? Screen::height() / (2.0f * orthographicSize_) : 1.0f;
}

Vec3 Camera::WorldToScreenPoint(Vec3 world) const {
  Vec3 eye = transform().position();
  float scale = PixelsPerUnit();
  return {(world.x - eye.x) * scale + Screen::width() * 0.5f,
          (world.y - eye.y) * scale + Screen::height() * 0.5f, world.z - eye.z};
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  Vec3 eye = transform().position();
  float scale = PixelsPerUnit();
  return {eye.x + (screen.x - Screen::width() * 0.5f) / scale,
          eye.y + (screen.y - Screen::height() * 0.5f) / scale, eye.z + screen.z};
}

Vec3 Camera::WorldToViewportPoint(Vec3 world) const {
  Vec3 screen = WorldToScreenPoint(world);
  float width = Screen::width() > 0 ? static_cast<float>(Screen::width()) : 1.0f;
  float height = Screen::height() > 0 ? static_cast<float>(Screen::height()) : 1.0f;
  return {screen.x / width, screen.y / height, screen.z};
}

}  // namespace engine
