#pragma once

#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>

#include "engine/anim/animator_controller.h"
#include "engine/core/component.h"

namespace engine {

// Plays the states of a controller on its object: triggers and bools choose the transitions,
// the current state's clip moves the object and its children each frame.
class Animator : public Component {
 public:
  void SetController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  void SetTrigger(std::string_view name);
  void ResetTrigger(std::string_view name);
  void SetBool(std::string_view name, bool value);
  bool GetBool(std::string_view name) const;
  void Play(std::string_view stateName);

  const std::string& currentState() const { return state_; }
  // Time into the current state, in clip lengths.
  float normalizedTime() const;
  float speed = 1.0f;

  void Update() override;

 private:
  void TakeTransition();
  bool ConditionsMet(const AnimatorTransition& transition) const;
  void Enter(const std::string& stateName);
  void Apply(const AnimationClip& clip, float previousTime);

  std::shared_ptr<const AnimatorController> controller_;
  std::string state_;
  float stateTime_ = 0.0f;
  std::set<std::string, std::less<>> triggers_;
  std::map<std::string, bool, std::less<>> bools_;
};

}  // namespace engine
