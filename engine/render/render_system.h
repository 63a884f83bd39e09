#pragma once

#include "engine/core/runtime_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_target.h"

namespace engine {

// Fits the screen layers to the screen at the start of each frame and, after the late updates,
// builds the frame's draw list for its target when the target wants one.
class RenderSystem : public RuntimeSystem {
 public:
  explicit RenderSystem(RenderTarget& target) : target_(target) {}

  void EarlyUpdate() override;
  void PostLateUpdate() override;

 private:
  RenderTarget& target_;
  DrawList list_;
};

}  // namespace engine
