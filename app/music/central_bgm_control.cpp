#include "app/music/central_bgm_control.h"

#include <exception>
#include <string>
#include <utility>

#include "app/music/music_mixer.h"
#include "app/settings/main_settings.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"

void CentralBGMControl::Start() {
  // A settings file that cannot be written must not cost the child the music.
  try {
    MainSettings::readConfig();
  } catch (const std::exception& failure) {
    engine::Log::Error(std::string("The game settings could not be written: ") + failure.what());
  }
  gameAudio = GetComponent<engine::AudioSource>();
  if (!gameAudio) {
    engine::Log::Error("CentralBGM has no audio source; the game runs without music");
    return;
  }
  const float decibels = MainSettings::MusicDecibels(MainSettings::MusicEnabled());
  if (!MusicMixer::SetVolume(*gameAudio, decibels))
    engine::Log::Warning(
        "The music source plays through no mixer; the music setting has no effect");
  changetoMainSceneClip();
}

void CentralBGMControl::OnEnable() {
  musicSetting_ = MainSettings::MusicChanged().ConnectScoped(
      [self = engine::Ref<CentralBGMControl>(this)](bool enabled) {
        if (self) self->ApplyMusicSetting(enabled);
      });
}

void CentralBGMControl::OnDisable() {
  musicSetting_.Disconnect();
}

void CentralBGMControl::ApplyMusicSetting(bool enabled) {
  if (auto* source = GetComponent<engine::AudioSource>())
    MusicMixer::SetVolume(*source, MainSettings::MusicDecibels(enabled));
}

void CentralBGMControl::changetoMainSceneClip() {
  mainMusic = true;
  if (!gameAudio) return;
  gameAudio->loop = true;
  gameAudio->Stop();
  gameAudio->clip = mainMusicClip;
  gameAudio->volume = def_volume;
  gameAudio->Play();
}

void CentralBGMControl::changeSceneClip() {
  mainMusic = true;
  if (!gameAudio) return;
  gameAudio->Stop();
  gameAudio->loop = false;
  gameAudio->volume = 0.0f;
}

void CentralBGMControl::insertClip(std::shared_ptr<const engine::AudioClip> audio) {
  if (!mainMusic) return;
  mainMusic = false;
  if (!gameAudio) return;
  gameAudio->Stop();
  if (!audio) return;
  gameAudio->clip = std::move(audio);
  gameAudio->loop = true;
  gameAudio->volume = def_volume;
  gameAudio->Play();
}

void CentralBGMControl::volumeDown(float volume) {
  if (gameAudio) gameAudio->volume = volume;
}
