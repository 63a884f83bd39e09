#include "app/music/music_mixer.h"

#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"

std::shared_ptr<engine::AudioMixerGroup> MusicMixer::Group() {
  engine::AudioMixer& mixer = engine::AudioMixer::Main();
  if (auto existing = mixer.FindGroup(kGroupName)) return existing;
  return mixer.AddGroup(kGroupName, kVolumeParameter);
}

bool MusicMixer::SetVolume(const engine::AudioSource& source, float decibels) {
  const auto& group = source.outputAudioMixerGroup;
  if (!group || !group->audioMixer()) return false;
  return group->audioMixer()->SetFloat(kVolumeParameter, decibels);
}
