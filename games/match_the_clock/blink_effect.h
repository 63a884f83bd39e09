#pragma once

#include "engine/core/component.h"

// The right-answer glow behind the answer slot: shown and pulsing until stopped.
class BlinkEffect : public engine::Component {
 public:
  static constexpr float kPulsesPerSecond = 1.5f;
  static constexpr float kPulseDepth = 0.12f;

  void InitAnim();
  void StopAnim();
  bool running() const { return running_; }
  void Update() override;

 private:
  bool running_ = false;
  float time_ = 0.0f;
};
