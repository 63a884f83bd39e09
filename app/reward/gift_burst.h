#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Image;
}

// The gift's burst: its pieces fly out from the middle, spin and fade, once per Play.
class GiftBurst : public engine::Component {
 public:
  // Scene settings: the pieces, at rest in the middle and hidden; how far and how long they fly.
  std::vector<engine::Ref<engine::Image>> pieces;
  float reach = 900.0f;
  float duration = 0.9f;

  void Play();
  bool playing() const { return playing_; }

  void Update() override;

 private:
  void Place(float t);
  void Hide();

  bool playing_ = false;
  float elapsed_ = 0.0f;
};
