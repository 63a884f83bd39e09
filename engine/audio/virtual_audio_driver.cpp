#include "engine/audio/virtual_audio_driver.h"

#include <algorithm>

namespace engine {

void VirtualAudioDriver::Start(const AudioVoiceStart& start) {
  AudioPlayRecord play;
  play.clipName = start.clip ? start.clip->name() : std::string();
  play.source = start.source;
  play.sourceName = start.source ? start.source->name() : std::string();
  play.gain = start.gain;
  play.startTime = start.startTime;
  play.loop = start.loop;
  play.oneShot = start.oneShot;
  played_.push_back(play);
  sounding_.push_back({start.voice, SoundingVoice{std::move(play), start.gain, false}});
}

SoundingVoice* VirtualAudioDriver::Find(std::uint64_t voice) {
  auto it = std::find_if(sounding_.begin(), sounding_.end(),
                         [&](const auto& entry) { return entry.first == voice; });
  return it == sounding_.end() ? nullptr : &it->second;
}

void VirtualAudioDriver::Forget(std::uint64_t voice) {
  std::erase_if(sounding_, [&](const auto& entry) { return entry.first == voice; });
}

void VirtualAudioDriver::SetGain(std::uint64_t voice, float gain) {
  if (SoundingVoice* v = Find(voice)) v->gain = gain;
}

void VirtualAudioDriver::Pause(std::uint64_t voice) {
  if (SoundingVoice* v = Find(voice)) v->paused = true;
}

void VirtualAudioDriver::Resume(std::uint64_t voice) {
  if (SoundingVoice* v = Find(voice)) v->paused = false;
}

void VirtualAudioDriver::Stop(std::uint64_t voice) {
  Forget(voice);
}

void VirtualAudioDriver::Release(std::uint64_t voice) {
  Forget(voice);
}

std::vector<SoundingVoice> VirtualAudioDriver::sounding() const {
  std::vector<SoundingVoice> voices;
  for (const auto& entry : sounding_) voices.push_back(entry.second);
  return voices;
}

}  // namespace engine
