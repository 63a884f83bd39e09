#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
class Image;
}  // namespace engine

// The gift's burst: its pieces fly out from the middle, spin and fade, once per Play.
class GiftBurst : public engine::Component {
 public:
  // Scene settings: the pieces, at rest in the middle and hidden; how far and how long they fly.
  std::vector<engine::Ref<engine::Image>> pieces;
  float reach = 1500.0f;
  float duration = 0.8f;
  // Plays its clip with each burst.
  engine::Ref<engine::AudioSource> sound;

  void Play();
  bool playing() const { return playing_; }

  void Update() override;

 private:
  void Place(float t);
  void Hide();

  bool playing_ = false;
  float elapsed_ = 0.0f;
};
