#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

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

// Interleaved samples of a rising and falling wave that differs in every channel.
std::vector<std::int16_t> Wave(int channels, int frames) {
  std::vector<std::int16_t> samples;
  for (int frame = 0; frame < frames; ++frame)
    for (int channel = 0; channel < channels; ++channel)
      samples.push_back(static_cast<std::int16_t>(12000 * std::sin(0.05 * frame * (channel + 1))));
  return samples;
}

struct MixerChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

TEST_F(SdlMixerDriverTest, AFileClipHoldsExactlyTheSamplesSdlMixerMakesOfIt) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  struct Case {
    const char* name;
    int channels;
    int frequency;
  };
  // Up, across and down to the device's 44100 Hz stereo, by whole and by broken ratios.
  const Case cases[] = {{"Mono22050", 1, 22050}, {"Stereo44100", 2, 44100},
                        {"Mono32000", 1, 32000}, {"Stereo48000", 2, 48000}};
  std::size_t held = 0;
  for (const Case& c : cases) {
    std::filesystem::path file = test.dataFolder() / (std::string(c.name) + ".wav");
    testing_support::WriteFile(file, testing_support::WavFile(c.channels, c.frequency,
                                                              Wave(c.channels, c.frequency / 3)));
    std::unique_ptr<Mix_Chunk, MixerChunkDeleter> own(Mix_LoadWAV(file.c_str()));
    ASSERT_NE(own, nullptr) << Mix_GetError();
    AudioSource* source = MakeSource(engine::AudioClips::Load(c.name));
    source->Play();
    test.Step();
    ASSERT_EQ(driver->soundingChannels(), 1) << c.name;
    Mix_Chunk* played = nullptr;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
      if (Mix_Playing(channel)) played = Mix_GetChunk(channel);
    ASSERT_NE(played, nullptr) << c.name;
    ASSERT_EQ(played->alen, own->alen) << c.name;
    EXPECT_EQ(std::memcmp(played->abuf, own->abuf, own->alen), 0) << c.name;
    held += own->alen;
    EXPECT_EQ(driver->heldSampleBytes(), held) << c.name;
    source->Stop();
  }
}

TEST_F(SdlMixerDriverTest, AClipThatCannotBeDecodedIsReportedOnce) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  // Right headers, no real Vorbis audio: the length is known, the sound cannot be made.
  testing_support::WriteFile(test.dataFolder() / "Fake.ogg",
                             testing_support::OggVorbisFile(1, 8000, 8000));
  // A WAV read once, then damaged before its first play.
  testing_support::WriteFile(test.dataFolder() / "Damaged.wav",
                             testing_support::WavFile(1, 22050, 2205));
  auto damaged = engine::AudioClips::Load("Damaged");
  testing_support::WriteFile(test.dataFolder() / "Damaged.wav", "RIFF....WAVEjunk");
  for (const auto& clip : {engine::AudioClips::Load("Fake"), damaged}) {
    ASSERT_NE(clip, nullptr);
    AudioSource* source = MakeSource(clip);
    testing_support::LogCapture log;
    for (int i = 0; i < 3; ++i) {
      source->Play();
      test.Step();
      EXPECT_TRUE(source->isPlaying());
    }
    EXPECT_EQ(driver->soundingChannels(), 0);
    EXPECT_EQ(driver->heldSampleBytes(), 0u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1) << clip->name();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + clip->name() + "\" cannot be played"));
    GameObject::Destroy(&source->gameObject());
  }
}

}  // namespace
