#pragma once

#include <cstdint>
#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

// The town's ambient movement, one on each animated object: walkers stroll, vehicles drive back
// and forth on two lanes with an engine sound, balloons bob and clouds drift.
class CityAnimationControl : public engine::Component {
 public:
  enum Kind : std::int32_t { kWalker = 0, kVehicle = 1, kBalloon = 2, kCloud = 3 };
  static constexpr const char* kPlaceholderClip = "EmptyAnimation";
  static constexpr const char* kEngineClipPrefix = "CarSfx/";
  static constexpr int kEngineClipCount = 7;
  static constexpr float kLaneGap = 0.5f;

  // Scene settings.
  engine::Ref<engine::AudioSource> audioSource;
  std::vector<engine::ClipPtr> replacementClip;
  std::int32_t currentAnim = kWalker;
  float speed = 0.05f;
  std::vector<engine::Ref<engine::GameObject>> movableParts;
  float minmax_X = 79.0f;

  engine::Vec3 initPosition;
  engine::Vec3 nextPosition;
  engine::Vec3 currentScale{1, 1, 1};
  bool direct = true;
  std::int32_t animCount = 0;
  float animationCount = 0.0f;
  float vehiclePositiveY = 0.0f;
  float vehicleNegativeY = 0.0f;

  void Start() override;
  void InitAnim();
  void FirstInitAnim();
  void CancelAnimation();

  void Walking();
  void CarMoveLeftRight();
  void BalloonMovingUpDown();
  void CloudAnimation();

 private:
  engine::Transform* Part() const;
  void OverrideAnimator();
  void DrawDirection();
  void SetFacing(bool right);
  void SetDrawingOrder(int base);
  void PlaceOnLeg();
  bool AdvanceLeg();
  void StartBalloonAt(float x);
  void StartWalkFrom(engine::Vec3 from);
  float DriveLegEnd(float fromX) const;
  void StartEngineSound();
  bool started_ = false;
};
