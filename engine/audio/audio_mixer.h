#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_mixer_group.h"

namespace engine {

// Named mixer groups, each with its volume exposed in dB under a parameter name ("Volume").
class AudioMixer {
 public:
  AudioMixer() = default;
  ~AudioMixer();
  AudioMixer(const AudioMixer&) = delete;
  AudioMixer& operator=(const AudioMixer&) = delete;

  // The game's one mixer; it starts each runtime without groups.
  static AudioMixer& Main();

  // A new group at 0 dB. A name already taken gives the existing group, a parameter already
  // exposed by another group gives none; both are logged.
  std::shared_ptr<AudioMixerGroup> AddGroup(std::string name, std::string exposedVolume);
  std::shared_ptr<AudioMixerGroup> FindGroup(std::string_view name) const;
  const std::vector<std::shared_ptr<AudioMixerGroup>>& groups() const { return groups_; }

  // Sets an exposed volume in dB; false, with a warning, when no group exposes `parameter`.
  bool SetFloat(std::string_view parameter, float decibels);
  std::optional<float> GetFloat(std::string_view parameter) const;

  // Lets every group go; groups still held elsewhere keep their volume but no longer belong here.
  void Clear();

 private:
  AudioMixerGroup* Exposing(std::string_view parameter) const;

  std::vector<std::shared_ptr<AudioMixerGroup>> groups_;
};

}  // namespace engine
