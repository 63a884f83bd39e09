#include <gtest/gtest.h>

#include <SDL.h>

#include <cmath>
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/sdl_mixer_driver.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "support/audio_files.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;

// SDL's own silent device: real mixing without sound hardware, the same on every machine.
class SdlMixerDriverTest : public ::testing::Test {
 protected:
  void UseAudioDriver(const char* name) { SDL_SetHint(SDL_HINT_AUDIODRIVER, name); }
  ~SdlMixerDriverTest() override { SDL_ResetHint(SDL_HINT_AUDIODRIVER); }

  engine::SdlMixerDriver* AddSystem() {
    auto owned = engine::SdlMixerDriver::OpenOrVirtual();
    auto* driver = dynamic_cast<engine::SdlMixerDriver*>(owned.get());
    test.runtime().AddSystem(std::make_unique<engine::AudioSystem>(std::move(owned)));
    return driver;
  }
  AudioSource* MakeSource(std::shared_ptr<const AudioClip> clip) {
    auto* source = GameObject::Create("Speaker")->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = std::move(clip);
    return source;
  }

  testing_support::TestRuntime test;
};

std::shared_ptr<AudioClip> Tone(float seconds) {
  std::vector<float> samples(static_cast<std::size_t>(seconds * 22050));
  for (std::size_t i = 0; i < samples.size(); ++i) samples[i] = 0.5f * std::sin(float(i) * 0.125f);
  return AudioClip::Create("Tone", std::move(samples), 1, 22050);
}

TEST_F(SdlMixerDriverTest, WithoutADeviceItWarnsOnceAndRunsSilently) {
  UseAudioDriver("horlune-no-such-device");
  testing_support::LogCapture log;
  auto driver = engine::SdlMixerDriver::OpenOrVirtual();
  EXPECT_NE(dynamic_cast<engine::VirtualAudioDriver*>(driver.get()), nullptr);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "no sound device"));
}

TEST_F(SdlMixerDriverTest, PlaysAndStopsClipsMadeInCodeAndReadFromFiles) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  testing_support::WriteFile(test.dataFolder() / "Click.wav",
                             testing_support::WavFile(1, 22050, 22050));
  const std::shared_ptr<const AudioClip> clips[] = {
      Tone(2.0f), AudioClip::CreateSilent("Pause", 2.0f), engine::AudioClips::Load("Click")};
  for (const auto& clip : clips) {
    ASSERT_NE(clip, nullptr);
    AudioSource* source = MakeSource(clip);
    source->Play();
    test.Step();
    EXPECT_EQ(driver->soundingChannels(), 1) << clip->name();
    source->Stop();
    EXPECT_EQ(driver->soundingChannels(), 0) << clip->name();
    GameObject::Destroy(&source->gameObject());
  }
}

TEST_F(SdlMixerDriverTest, OverlappingOneShotsTakeAChannelEach) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  AudioSource* source = MakeSource(Tone(2.0f));
  source->Play();
  source->PlayOneShot(Tone(1.0f));
  source->PlayOneShot(Tone(1.0f));
  test.Step();
  EXPECT_EQ(driver->soundingChannels(), 3);
  source->gameObject().SetActive(false);
  EXPECT_EQ(driver->soundingChannels(), 0);
}

TEST_F(SdlMixerDriverTest, AClipThatCannotBeDecodedIsReportedOnce) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  // Right headers, no real Vorbis audio: the length is known, the sound cannot be made.
  testing_support::WriteFile(test.dataFolder() / "Fake.ogg",
                             testing_support::OggVorbisFile(1, 8000, 8000));
  auto fake = engine::AudioClips::Load("Fake");
  ASSERT_NE(fake, nullptr);
  AudioSource* source = MakeSource(fake);
  testing_support::LogCapture log;
  for (int i = 0; i < 3; ++i) {
    source->Play();
    test.Step();
    EXPECT_TRUE(source->isPlaying());
  }
  EXPECT_EQ(driver->soundingChannels(), 0);
  EXPECT_EQ(log.Count(LogLevel::Warning), 1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Fake\" cannot be played"));
}

}  // namespace
