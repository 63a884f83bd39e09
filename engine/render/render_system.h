#pragma once

#include <optional>

#include "engine/core/runtime_system.h"
#include "engine/render/draw_list.h"
#include "engine/render/render_target.h"

namespace engine {

// Fits the screen layers to the screen at the start of each frame and, after the late updates,
// builds the frame's draw list for its target when the target wants one. A frame that would draw
// exactly what the screen shows already is not drawn again.
class RenderSystem : public RuntimeSystem {
 public:
  explicit RenderSystem(RenderTarget& target) : target_(target) {}

  void EarlyUpdate() override;
  void PostLateUpdate() override;

 private:
  struct ScreenSize {
    int width = 0;
    int height = 0;
    bool operator==(const ScreenSize&) const = default;
  };

  RenderTarget& target_;
  DrawList list_;
  DrawList presented_;
  std::optional<ScreenSize> presentedSize_;
};

}  // namespace engine
