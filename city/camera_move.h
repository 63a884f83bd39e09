#pragma once

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "services/input/i_control_move_utils.h"

namespace engine {
class Slider;
}
class CityControlManager;

// Moves the main camera sideways over the town: by a finger drag, by the minimap slider and by
// edge scrolling while an item is dragged near a screen edge. It keeps the camera inside the town
// for the screen's shape and remembers where the child left it.
class CameraMove : public engine::Component, public IControlMoveUtils {
 public:
  static constexpr const char* kCameraPositionKey = "CameraPosition";
  static constexpr const char* kMinimapPositionKey = "MinimapPosition";
  static constexpr float kEdgeScrollFactor = 0.15f;
  // The town is laid out for a 2048-pixel-high reference screen at 100 pixels a unit.
  static constexpr float kReferenceHeight = 2048.0f;

  // Scene settings.
  engine::Ref<engine::Slider> minimapSlider;
  engine::Ref<CityControlManager> cityControlManager;
  float curr_minX = -78.75f;
  float curr_maxX = 78.75f;
  float speed = 0.5f;

  engine::Vec2 touchStart;
  float minX = 0.0f;
  float maxX = 0.0f;
  bool isStart = false;
  bool isEdit = false;
  bool isCollideBoundary = false;
  bool isMoveRight = false;
  bool isDragging = false;
  bool isSliderUsed = false;

  void Start() override;
  void FixedUpdate() override;

  void updateStartMove(engine::Vec2 click) override;
  void updateStayMove(engine::Vec2 click) override;
  void updateEndMove(engine::Vec2 click, bool isDrag) override;
  void OnSliderValueChanged();
  void SavePosition();
  void UpdateTutorialProgress();

  bool GetIsCameraStart() const { return isStart; }
  void SetIsCameraStart(bool start) { isStart = start; }
  bool GetIsDragging() const { return isDragging; }
  void SetEdit(bool edit) { isEdit = edit; }
  void SliderTrueFalse(bool used) { isSliderUsed = used; }
  void SetCameraMove(bool collideBoundary, bool moveRight) {
    isCollideBoundary = collideBoundary;
    isMoveRight = moveRight;
  }

  // Half the view's width in world units for a screen of this many pixels.
  static float MarginFor(float width, float height);

 private:
  engine::Transform* CameraTransform() const;
  void SetCameraX(float x);
  // Moves the camera by `dx`, keeps it in range and shows where it is on the slider.
  void PanBy(float dx);
};
