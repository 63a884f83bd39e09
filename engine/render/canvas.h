#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/render/camera.h"
#include "engine/render/screen_layer.h"

namespace engine {

// The root of a tree of UI rect transforms. A root canvas sizes its rect to the screen (divided
// by its scaler's factor) and draws its tree in hierarchy order, later siblings on top.
class Canvas : public Component, public ScreenLayer {
 public:
  enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };

  RenderMode renderMode() const { return renderMode_; }
  void SetRenderMode(RenderMode mode);
  int sortingOrder() const override { return sortingOrder_; }
  // Also raises the canvas above the others of that order.
  void SetSortingOrder(int order);
  Camera* worldCamera() const { return worldCamera_.get(); }
  void SetWorldCamera(Camera* camera);
  // World units in front of the camera, in camera mode.
  float planeDistance() const { return planeDistance_; }
  void SetPlaneDistance(float distance) { planeDistance_ = distance; }

  // Screen pixels per canvas unit.
  float scaleFactor() const;
  bool isRootCanvas() const;
  // The outermost enabled canvas at or above this one.
  Canvas* rootCanvas();
  // Sizes and places a root canvas over the screen; the renderer and the event system call it,
  // and it runs when the canvas is enabled.
  void UpdateLayout() override;

  // Between the world space of the canvas tree and screen pixels. Without a camera, camera mode
  // behaves as an overlay.
  Vec2 WorldToScreen(Vec3 world) const;
  Vec3 ScreenToWorld(Vec2 screen) const;
  // A screen point in the local space of `rect`, seen through the root canvas above it (as an
  // overlay when there is none).
  static Vec2 ScreenToLocalPoint(const Transform& rect, Vec2 screen);

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  bool screenOverlay() const override;
  bool layerActive() const override;
  void Draw(DrawList& list) override;
  GameObject* Raycast(Vec2 screenPoint) override;

 private:
  const Camera* BoundCamera() const;

  RenderMode renderMode_ = RenderMode::ScreenSpaceOverlay;
  int sortingOrder_ = 0;
  Ref<Camera> worldCamera_;
  float planeDistance_ = 100.0f;
};

}  // namespace engine
