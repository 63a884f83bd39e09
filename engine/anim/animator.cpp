#include "engine/anim/animator.h"

#include <cmath>

#include "engine/core/time.h"

namespace engine {

void Animator::SetController(std::shared_ptr<const AnimatorController> controller) {
  controller_ = std::move(controller);
  state_.clear();
  if (controller_) Enter(controller_->defaultState);
}

void Animator::SetTrigger(std::string_view name) {
  triggers_.emplace(name);
}

void Animator::ResetTrigger(std::string_view name) {
  if (auto it = triggers_.find(name); it != triggers_.end()) triggers_.erase(it);
}

void Animator::SetBool(std::string_view name, bool value) {
  bools_[std::string(name)] = value;
}

bool Animator::GetBool(std::string_view name) const {
  auto it = bools_.find(name);
  return it != bools_.end() && it->second;
}

void Animator::Play(std::string_view stateName) {
  Enter(std::string(stateName));
}

float Animator::normalizedTime() const {
  const AnimatorState* state = controller_ ? controller_->FindState(state_) : nullptr;
  if (!state || !state->clip || state->clip->length() <= 0.0f) return 0.0f;
  return stateTime_ / state->clip->length();
}

void Animator::Enter(const std::string& stateName) {
  state_ = stateName;
  stateTime_ = 0.0f;
  const AnimatorState* state = controller_ ? controller_->FindState(state_) : nullptr;
  if (state && state->clip) Apply(*state->clip, -1.0f);
}

bool Animator::ConditionsMet(const AnimatorTransition& transition) const {
  for (const auto& condition : transition.conditions) {
    switch (condition.kind) {
      case AnimatorCondition::Kind::Trigger:
        if (!triggers_.contains(condition.parameter)) return false;
        break;
      case AnimatorCondition::Kind::BoolTrue:
        if (!GetBool(condition.parameter)) return false;
        break;
      case AnimatorCondition::Kind::BoolFalse:
        if (GetBool(condition.parameter)) return false;
        break;
    }
  }
  return transition.exitTime < 0.0f || normalizedTime() >= transition.exitTime;
}

void Animator::TakeTransition() {
  for (const auto& transition : controller_->transitions) {
    bool fromHere = transition.from.empty() ? transition.to != state_ : transition.from == state_;
    if (!fromHere || !ConditionsMet(transition)) continue;
    for (const auto& condition : transition.conditions)
      if (condition.kind == AnimatorCondition::Kind::Trigger) ResetTrigger(condition.parameter);
    Enter(transition.to);
    return;
  }
}

void Animator::Update() {
  if (!controller_) return;
  TakeTransition();
  const AnimatorState* state = controller_->FindState(state_);
  if (!state || !state->clip) return;
  float previous = stateTime_;
  stateTime_ += Time::deltaTime() * speed * state->speed;
  Apply(*state->clip, previous);
}

void Animator::Apply(const AnimationClip& clip, float previousTime) {
  float length = clip.length();
  float time = stateTime_;
  if (length > 0.0f)
    time = clip.loop() ? std::fmod(stateTime_, length) : std::min(stateTime_, length);
  for (const auto& track : clip.tracks()) {
    GameObject* target = track.path.empty() ? &gameObject() : gameObject().FindChild(track.path);
    if (target && track.apply) track.apply(*target, track.Sample(time));
  }
  // Events fire once as the play head passes them; a looping clip passes them every turn.
  for (const auto& event : clip.events()) {
    auto passedBy = [&](float playHead) -> int {
      if (playHead < event.time) return 0;
      if (!clip.loop() || length <= 0.0f) return 1;
      return static_cast<int>(std::floor((playHead - event.time) / length)) + 1;
    };
    for (int i = passedBy(previousTime); i < passedBy(stateTime_); ++i) event.call();
  }
}

}  // namespace engine
