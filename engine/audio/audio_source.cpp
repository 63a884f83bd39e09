#include "engine/audio/audio_source.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/time.h"

namespace engine {
namespace {

double Now() {
  AudioSystem* system = AudioSystem::Find();
  return system ? system->Now() : Time::time();
}

std::uint64_t NextVoiceId() {
  static std::uint64_t last = 0;
  return ++last;
}

}  // namespace

AudioSource::~AudioSource() {
  StopVoices(true);
}

bool AudioSource::CanPlay(const char* what) const {
  if (isActiveAndEnabled()) return true;
  Log::Warning(std::string(what) + ": the audio source on \"" + name() +
               "\" is disabled or its object is inactive");
  return false;
}

void AudioSource::Play() {
  PlayDelayed(0.0f);
}

void AudioSource::PlayDelayed(float seconds) {
  if (!CanPlay("Play")) return;
  StopVoices(false);
  if (clip) StartVoice(clip, std::max(0.0f, seconds), false, 1.0f);
}

void AudioSource::PlayOneShot(std::shared_ptr<const AudioClip> shot, float volumeScale) {
  if (!CanPlay("PlayOneShot")) return;
  if (!shot) {
    Log::Warning("PlayOneShot on \"" + name() + "\" was given no clip");
    return;
  }
  StartVoice(std::move(shot), 0.0, true, volumeScale);
}

void AudioSource::StartVoice(std::shared_ptr<const AudioClip> played, double delay, bool oneShot,
                             float volumeScale) {
  double now = Now();
  ForgetFinished(now);
  AudioVoice voice;
  voice.id = NextVoiceId();
  voice.clip = std::move(played);
  voice.loop = !oneShot && loop;
  voice.oneShot = oneShot;
  voice.volumeScale = volumeScale;
  voice.startTime = now + delay;
  voices_.push_back(std::move(voice));
  if (AudioSystem* system = AudioSystem::Find()) system->Track(*this);
}

void AudioSource::Stop() {
  StopVoices(true);
}

void AudioSource::StopVoices(bool oneShotsToo) {
  if (voices_.empty()) return;
  AudioSystem* system = AudioSystem::Find();
  std::erase_if(voices_, [&](const AudioVoice& voice) {
    if (voice.oneShot && !oneShotsToo) return false;
    if (voice.handedToDriver && system) system->driver().Stop(voice.id);
    return true;
  });
}

void AudioSource::ForgetFinished(double now) {
  if (voices_.empty()) return;
  AudioSystem* system = AudioSystem::Find();
  std::erase_if(voices_, [&](const AudioVoice& voice) {
    if (!voice.Finished(now)) return false;
    if (voice.handedToDriver && system) system->driver().Release(voice.id);
    return true;
  });
}

void AudioSource::Pause() {
  double now = Now();
  ForgetFinished(now);
  AudioSystem* system = AudioSystem::Find();
  for (auto& voice : voices_) {
    if (voice.pausedPosition) continue;
    voice.pausedPosition = voice.Position(now);
    if (voice.handedToDriver && system) system->driver().Pause(voice.id);
  }
}

void AudioSource::UnPause() {
  double now = Now();
  AudioSystem* system = AudioSystem::Find();
  for (auto& voice : voices_) {
    if (!voice.pausedPosition) continue;
    voice.startTime = now - *voice.pausedPosition;
    voice.pausedPosition.reset();
    if (voice.handedToDriver && system) system->driver().Resume(voice.id);
  }
}

bool AudioSource::isPlaying() const {
  double now = Now();
  return std::any_of(voices_.begin(), voices_.end(), [&](const AudioVoice& voice) {
    return !voice.pausedPosition && !voice.Finished(now);
  });
}

float AudioSource::time() const {
  double now = Now();
  auto it = std::find_if(voices_.begin(), voices_.end(),
                         [](const AudioVoice& voice) { return !voice.oneShot; });
  if (it == voices_.end() || it->Finished(now)) return 0.0f;
  double position = it->Position(now);
  if (position <= 0.0) return 0.0f;
  double length = it->clip->length();
  if (it->loop && length > 0.0) position = std::fmod(position, length);
  return static_cast<float>(position);
}

float AudioSource::EffectiveGain(float volumeScale) const {
  if (mute) return 0.0f;
  float gain = std::clamp(volume, 0.0f, 1.0f) * volumeScale;
  if (outputAudioMixerGroup) gain *= outputAudioMixerGroup->gain();
  // Also turns a NaN volume or level into silence.
  if (!(gain > 0.0f)) return 0.0f;
  return std::min(gain, 1.0f);
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  StopVoices(true);
}

void AudioSource::Sync(AudioSystem& system, double now) {
  AudioDriver& driver = system.driver();
  std::erase_if(voices_, [&](AudioVoice& voice) {
    float gain = EffectiveGain(voice.volumeScale);
    if (!voice.handedToDriver && !voice.pausedPosition && voice.Position(now) >= 0.0) {
      voice.handedToDriver = true;
      driver.Start(
          {voice.id, voice.clip, &gameObject(), gain, voice.loop, voice.oneShot, voice.startTime});
    } else if (voice.handedToDriver) {
      driver.SetGain(voice.id, gain);
    }
    if (!voice.Finished(now)) return false;
    if (voice.handedToDriver) driver.Release(voice.id);
    return true;
  });
}

}  // namespace engine
