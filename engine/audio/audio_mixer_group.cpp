#include "engine/audio/audio_mixer_group.h"

#include <cmath>

namespace engine {

AudioMixerGroup::AudioMixerGroup(AudioMixer* mixer, std::string name, std::string exposedVolume)
    : mixer_(mixer), name_(std::move(name)), exposedVolume_(std::move(exposedVolume)) {}

float AudioMixerGroup::gain() const {
  return std::pow(10.0f, volumeDb_ / 20.0f);
}

}  // namespace engine
