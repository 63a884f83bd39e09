#include "engine/audio/audio_system.h"

#include <stdexcept>

#include "engine/audio/audio_source.h"
#include "engine/core/runtime.h"
#include "engine/core/time.h"

namespace engine {

AudioSystem::AudioSystem(std::unique_ptr<AudioDriver> driver)
    : driver_(std::move(driver)), clock_(Time::time()), clockFrame_(Time::frameCount()) {
  if (!driver_) throw std::invalid_argument("an audio system needs a driver");
}

AudioSystem::~AudioSystem() {
  for (auto& source : sources_)
    if (source) source->tracked_ = false;
}

AudioSystem* AudioSystem::Find() {
  return Runtime::Exists() ? Runtime::Current().FindSystem<AudioSystem>() : nullptr;
}

double AudioSystem::Now() {
  // The first look in a frame adds its step, so that sources played from input handling, before
  // this system's own hooks run, already see the new time.
  if (clockFrame_ != Time::frameCount()) {
    clockFrame_ = Time::frameCount();
    clock_ += Time::deltaTime();
  }
  return clock_;
}

void AudioSystem::Track(AudioSource& source) {
  if (source.tracked_) return;
  source.tracked_ = true;
  sources_.emplace_back(&source);
}

void AudioSystem::AdoptSourcesPlayingAlready() {
  // Sources that started before this system was added still get heard.
  adopted_ = true;
  for (const auto& component : Runtime::Current().AllComponents())
    if (auto* source = dynamic_cast<AudioSource*>(component.get()); source && source->hasVoices())
      Track(*source);
}

void AudioSystem::PostLateUpdate() {
  driver_->Update();
  if (!adopted_) AdoptSourcesPlayingAlready();
  double now = Now();
  std::erase_if(sources_, [&](const Ref<AudioSource>& ref) {
    AudioSource* source = ref.get();
    if (!source) return true;
    source->Sync(*this, now);
    if (source->hasVoices()) return false;
    source->tracked_ = false;
    return true;
  });
}

}  // namespace engine
