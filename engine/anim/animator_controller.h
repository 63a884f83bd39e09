#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/animation_clip.h"

namespace engine {

struct AnimatorCondition {
  enum class Kind { Trigger, BoolTrue, BoolFalse };
  Kind kind;
  std::string parameter;
};

struct AnimatorTransition {
  std::string from;  // empty: from any state
  std::string to;
  std::vector<AnimatorCondition> conditions;
  // When set, the transition also waits until the state's clip has played this share of itself.
  float exitTime = -1.0f;
};

struct AnimatorState {
  std::string name;
  ClipPtr clip;
  float speed = 1.0f;
};

// States, their clips and the transitions between them, shared by every animator that uses it.
class AnimatorController {
 public:
  std::string defaultState;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;

  const AnimatorState* FindState(std::string_view name) const;
  // A copy whose clips are replaced by `replace` (an override controller); it answers the clip to
  // use for each original clip, which may be the original itself.
  AnimatorController Overridden(const std::function<ClipPtr(const ClipPtr&)>& replace) const;
};

}  // namespace engine
