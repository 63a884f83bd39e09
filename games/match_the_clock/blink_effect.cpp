#include "games/match_the_clock/blink_effect.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/render/image.h"

namespace {
constexpr float kTwoPi = 6.28318530717958647692f;
}

void BlinkEffect::InitAnim() {
  running_ = true;
  time_ = 0.0f;
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(true);
}

void BlinkEffect::StopAnim() {
  running_ = false;
  if (auto* image = GetComponent<engine::Image>()) image->SetEnabled(false);
  transform().SetLocalScale({1, 1, 1});
}

void BlinkEffect::Update() {
  if (!running_) return;
  time_ += engine::Time::deltaTime();
  const float scale = 1.0f + kPulseDepth * std::sin(time_ * kPulsesPerSecond * kTwoPi);
  transform().SetLocalScale({scale, scale, 1});
}
