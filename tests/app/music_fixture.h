#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "app/music/central_bgm_control.h"
#include "app/music/central_bgm_object.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/core/game_object.h"
#include "support/test_runtime.h"

// A headless runtime whose sounds are recorded, with the app root's music object under a kept
// "CentralControl", as the splash scene holds it.
class MusicFixture : public ::testing::Test {
 protected:
  MusicFixture() {
    auto owned = std::make_unique<engine::VirtualAudioDriver>();
    driver = owned.get();
    test.runtime().AddSystem(std::make_unique<engine::AudioSystem>(std::move(owned)));
    root = engine::GameObject::Create("CentralControl");
    engine::GameObject::DontDestroyOnLoad(root);
    engine::GameObject* music = BuildCentralBGM(root);
    player = music->GetComponent<CentralBGMControl>();
    player->mainMusicClip = mainClip;
    musicSource = music->GetComponent<engine::AudioSource>();
    clickSource = music->FindChild("CrossSceneAudio")->GetComponent<engine::AudioSource>();
  }

  // The music player starts in the frame after the splash enables it.
  void StartMusic() {
    player->SetEnabled(true);
    test.Step();
  }
  float MusicVolumeDb() const {
    return engine::AudioMixer::Main().GetFloat("Volume").value_or(-1000.0f);
  }

  testing_support::TestRuntime test;
  engine::VirtualAudioDriver* driver = nullptr;
  std::shared_ptr<engine::AudioClip> mainClip = engine::AudioClip::CreateSilent("MainLoop", 8.0f);
  engine::GameObject* root = nullptr;
  CentralBGMControl* player = nullptr;
  engine::AudioSource* musicSource = nullptr;
  engine::AudioSource* clickSource = nullptr;
};
