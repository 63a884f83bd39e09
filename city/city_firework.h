#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {
class SpriteRenderer;
}

// A firework burst: its sparks (child sprites) fly out from the object, fall a little and fade.
class CityFirework : public engine::Component {
 public:
  static constexpr float kLifeSeconds = 1.4f;
  static constexpr float kGravity = 1.6f;

  std::vector<engine::Ref<engine::SpriteRenderer>> sparks;
  float burstSpeed = 2.4f;

  void Play();
  void Stop();
  bool isPlaying() const { return playing_; }
  void Update() override;

 private:
  void ShowSparks(bool shown);
  std::vector<engine::Vec2> velocities_;
  float age_ = 0.0f;
  bool playing_ = false;
};
