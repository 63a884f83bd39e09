#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class Sprite;
}

// Looping and sliding motion of interface parts (the child badge, the reward timer, the coin
// panel, the match game's feedback). Every motion acts on the first of `movableParts`.
class GeneralAnimationScripts : public engine::Component {
 public:
  static constexpr std::int32_t kSpriteSwap = 0;
  static constexpr std::int32_t kRotation = 1;
  static constexpr float kSlideDistance = 600.0f;
  static constexpr float kSlideSpeed = 4.0f;

  // Scene settings.
  std::int32_t currentAnim = kSpriteSwap;
  float speed = 1.0f;
  std::vector<engine::Ref<engine::GameObject>> movableParts;
  std::vector<std::shared_ptr<const engine::Sprite>> changeSprite;

  // Start and end of the running slide.
  std::vector<engine::Vec3> initPosition{engine::Vec3{1, 1, 1}};
  std::vector<engine::Vec3> nextPosition{engine::Vec3{1, 1, 1}};
  // Where a rotation turn or a slide stands, 0 to 1.
  float animationCount = 0.0f;
  // The sprite shown by the sprite swap.
  std::int32_t animCount = 0;

  // Starts (or steps at once and restarts) the loop chosen by currentAnim.
  void InitAnim();
  // Stops that loop; the last sprite or angle stays.
  void StopAnim();
  void ChangeSpriteAnim();
  void RotationLoop();

  // Slide 600 units down (into view) or up (out of view) from where the part stands.
  void MoveDownAnimation();
  void MoveUpAnimation();
  void MoveDown();
  void MoveUp();

 private:
  engine::GameObject* FirstPart() const;
  // Sets up a slide by `offset`; a slide the other way that is still running is turned round
  // instead, so the part always ends where one of the two slides meant it to be.
  void PrepareSlide(float offset, void (GeneralAnimationScripts::*opposite)());
  void SlideStep(void (GeneralAnimationScripts::*self)());
};
