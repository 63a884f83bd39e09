/*
 * At start, gives the animator a newly allocated controller built through Overridden, and leaves
 * it alone if the animator, its controller or a replacement is missing.
 */
#include "app/anim/replace_animation_utils.h"

#include <memory>

#include "engine/anim/animator.h"

void ReplaceAnimationUtils::Start() {
  auto* animator = GetComponent<engine::Animator>();
  if (!animator || !animator->controller() || replacementClip.empty()) return;
  const engine::ClipPtr replacement = replacementClip.front();
  auto overridden = std::make_shared<engine::AnimatorController>(
      animator->controller()->Overridden([&](const engine::ClipPtr& clip) {
        // Null clips pass through as they are.
        return clip && clip->name() == kReplacedClipName ? replacement : clip;
      }));
  animator->SetController(std::move(overridden));
}
