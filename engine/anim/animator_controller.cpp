#include "engine/anim/animator_controller.h"

namespace engine {

const AnimatorState* AnimatorController::FindState(std::string_view name) const {
  for (const auto& state : states)
    if (state.name == name) return &state;
  return nullptr;
}

AnimatorController AnimatorController::Overridden(
    const std::function<ClipPtr(const ClipPtr&)>& replace) const {
  AnimatorController copy = *this;
  for (auto& state : copy.states)
    if (state.clip) state.clip = replace(state.clip);
  return copy;
}

}  // namespace engine
