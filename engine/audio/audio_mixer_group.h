#pragma once

#include <string>

namespace engine {

class AudioMixer;

// A route that sources send their sound through, with one volume in dB exposed under a parameter
// name. 0 dB leaves a source's volume as it is; each 20 dB multiplies it by ten.
class AudioMixerGroup {
 public:
  AudioMixerGroup(AudioMixer* mixer, std::string name, std::string exposedVolume);

  const std::string& name() const { return name_; }
  const std::string& exposedVolume() const { return exposedVolume_; }
  // The mixer holding the group; null once that mixer has let the group go.
  AudioMixer* audioMixer() const { return mixer_; }
  float volumeDb() const { return volumeDb_; }
  // The factor 10^(dB/20) that the group applies to its sources' volume.
  float gain() const;

 private:
  friend class AudioMixer;
  AudioMixer* mixer_;
  std::string name_;
  std::string exposedVolume_;
  float volumeDb_ = 0.0f;
};

}  // namespace engine
