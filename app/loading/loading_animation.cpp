/*
 * Keeps the overlay's canvas supplied with a camera and removes the overlay after a delay. Update
 * searches by name only while the canvas has no camera, and tries again each frame until one is
 * found.
 */
#include "app/loading/loading_animation.h"

#include "engine/render/camera.h"
#include "engine/render/canvas.h"

void LoadingAnimation::Start() {
  if (engine::GameObject* parent = gameObject().parent()) {
    currentCamera = parent->GetComponent<engine::Canvas>();
  }
}

void LoadingAnimation::Update() {
  if (!currentCamera || currentCamera->worldCamera()) return;
  engine::GameObject* mainCamera = engine::GameObject::Find("Main Camera");
  if (!mainCamera) return;
  if (auto* camera = mainCamera->GetComponent<engine::Camera>())
    currentCamera->SetWorldCamera(camera);
}

void LoadingAnimation::preDestroy() {
  Invoke(&LoadingAnimation::Destroy, kCloseDelay);
}

void LoadingAnimation::Destroy() {
  // Drops a close still pending from preDestroy when Destroy is called directly.
  CancelInvoke(&LoadingAnimation::Destroy);
  engine::GameObject::Destroy(&gameObject());
}

void LoadingAnimation::SetOneFullAnimationCompletedFlag() {
  isOneFullAnimationCompleted = true;
}
