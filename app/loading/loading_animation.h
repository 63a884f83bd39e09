#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Animator;
class Canvas;
}  // namespace engine

// The loading overlay between scenes. It is a child of the app root, so it outlives the scene that
// showed it; the next scene's request closes it 0.7 s later.
class LoadingAnimation : public engine::Component {
 public:
  static constexpr float kCloseDelay = 0.7f;

  // Scene setting: the overlay's own animation, which runs by itself.
  engine::Ref<engine::Animator> loadingAnim;
  // The canvas of the overlay's parent, taken when the overlay starts.
  engine::Ref<engine::Canvas> currentCamera;
  bool isOneFullAnimationCompleted = false;

  void Start() override;
  // The camera of the scene that showed the overlay is gone after the load; the canvas is bound
  // to the new scene's "Main Camera".
  void Update() override;

  void preDestroy();
  void Destroy();
  void SetOneFullAnimationCompletedFlag();
  bool IsOneFullAnimationCompleted() const { return isOneFullAnimationCompleted; }
};
