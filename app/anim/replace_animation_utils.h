#pragma once

#include <vector>

#include "engine/anim/animation_clip.h"
#include "engine/core/component.h"

// Swaps the clip named "Animation1" of the animator on this object for the first replacement
// clip when the object starts, so one controller can serve several looks.
class ReplaceAnimationUtils : public engine::Component {
 public:
  static constexpr const char* kReplacedClipName = "Animation1";

  // Scene setting; only the first clip is used.
  std::vector<engine::ClipPtr> replacementClip;

  void Start() override;
};
