#pragma once

#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class AudioSource;
}

// Plays a short clip on every click of the button on its object. The clicks of all scenes share
// the app root's source "CentralBGM/CrossSceneAudio", so a click that changes the scene is still
// heard. Without the app root, that source or a clip, the button simply clicks silently.
class ClickSound : public engine::Component {
 public:
  std::shared_ptr<const engine::AudioClip> sound;
  engine::Ref<engine::AudioSource> source;
  engine::Ref<engine::GameObject> centralCanvas;
  engine::Ref<engine::GameObject> crossSceneAudio;

  void Start() override;
  // One-shot, so quick clicks overlap and nothing the source plays is cut.
  void PlaySound();
};
