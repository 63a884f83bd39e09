#pragma once

#include <memory>

namespace engine {
class AudioMixerGroup;
class AudioSource;
}  // namespace engine

// The mixer route of the music: one group whose volume is exposed as "Volume" in dB, so the
// music setting can silence the music without touching the sources' own volumes.
class MusicMixer {
 public:
  static constexpr const char* kGroupName = "Music";
  static constexpr const char* kVolumeParameter = "Volume";

  // The music group of the main mixer, made on first use in each runtime.
  static std::shared_ptr<engine::AudioMixerGroup> Group();
  // Sets "Volume" on the mixer of the group that `source` plays through; false when the source
  // sends its sound to no group of a live mixer.
  static bool SetVolume(const engine::AudioSource& source, float decibels);
};
