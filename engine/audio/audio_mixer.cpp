#include "engine/audio/audio_mixer.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/process_local.h"

namespace engine {

AudioMixer::~AudioMixer() {
  Clear();
}

AudioMixer& AudioMixer::Main() {
  // A reset makes a fresh mixer in place; the old one lets go of its groups as it goes.
  static ProcessLocal<AudioMixer> mixer;
  return *mixer;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::AddGroup(std::string name, std::string exposedVolume) {
  if (auto existing = FindGroup(name)) {
    Log::Warning("Audio mixer: the group \"" + name + "\" exists already");
    return existing;
  }
  if (Exposing(exposedVolume)) {
    Log::Error("Audio mixer: the parameter \"" + exposedVolume + "\" is exposed already");
    return nullptr;
  }
  auto group = std::make_shared<AudioMixerGroup>(this, std::move(name), std::move(exposedVolume));
  groups_.push_back(group);
  return group;
}

std::shared_ptr<AudioMixerGroup> AudioMixer::FindGroup(std::string_view name) const {
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const auto& g) { return g->name() == name; });
  return it == groups_.end() ? nullptr : *it;
}

AudioMixerGroup* AudioMixer::Exposing(std::string_view parameter) const {
  auto it = std::find_if(groups_.begin(), groups_.end(),
                         [&](const auto& g) { return g->exposedVolume() == parameter; });
  return it == groups_.end() ? nullptr : it->get();
}

bool AudioMixer::SetFloat(std::string_view parameter, float decibels) {
  AudioMixerGroup* group = Exposing(parameter);
  if (!group) {
    Log::Warning("Audio mixer: no exposed parameter \"" + std::string(parameter) + "\"");
    return false;
  }
  group->volumeDb_ = decibels;
  return true;
}

std::optional<float> AudioMixer::GetFloat(std::string_view parameter) const {
  const AudioMixerGroup* group = Exposing(parameter);
  if (!group) return std::nullopt;
  return group->volumeDb_;
}

void AudioMixer::Clear() {
  for (auto& group : groups_) group->mixer_ = nullptr;
  groups_.clear();
}

}  // namespace engine
