#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// An orthographic camera looking along +z at the world's x-y plane. Screen points are in pixels
// with the origin at the lower-left corner; viewport points run from 0 to 1.
class Camera : public Component {
 public:
  static constexpr const char* kMainCameraTag = "MainCamera";

  // The first enabled camera on an active object tagged "MainCamera"; null when there is none.
  static Camera* main();

  // Half the view's height in world units.
  float orthographicSize() const { return orthographicSize_; }
  void SetOrthographicSize(float size);
  Color backgroundColor() const { return backgroundColor_; }
  void SetBackgroundColor(Color color) { backgroundColor_ = color; }
  float aspect() const;
  // World units from the view's centre to its top and right edges.
  Vec2 halfExtents() const;

  // z of a screen point is the distance in front of the camera.
  Vec3 WorldToScreenPoint(Vec3 world) const;
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec3 WorldToViewportPoint(Vec3 world) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  float PixelsPerUnit() const;

  float orthographicSize_ = 5.0f;
  Color backgroundColor_ = Color::Hex(0x314D79);
};

}  // namespace engine
