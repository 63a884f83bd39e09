#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>
#include <thread>
#include <chrono>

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

constexpr double kWaveStep = 0.05;  // radians a frame in the first channel
constexpr double kWaveHeight = 12000;

// Interleaved samples of a wave that differs in every channel.
std::vector<std::int16_t> Wave(int channels, int frames) {
  std::vector<std::int16_t> samples;
  for (int frame = 0; frame < frames; ++frame)
    for (int channel = 0; channel < channels; ++channel)
      samples.push_back(
          static_cast<std::int16_t>(kWaveHeight * std::sin(kWaveStep * frame * (channel + 1))));
  return samples;
}

// The device takes the format the game's clips are made in: 22050 Hz, 16-bit mono.
constexpr int kDeviceRate = 22050;

// The largest distance of the 16-bit mono device samples from the ideal wave at the device's
// rate, its channels mixed down to one, away from both ends where the resampler sees silence
// beyond the sound.
double LargestDistanceFromTheWave(const Mix_Chunk& chunk, int channels, int frequency) {
  const auto* samples = reinterpret_cast<const std::int16_t*>(chunk.abuf);
  int frames = static_cast<int>(chunk.alen / 2);
  double step = kWaveStep * frequency / kDeviceRate;
  double largest = 0;
  for (int frame = frames / 10; frame < frames * 9 / 10; ++frame) {
    double ideal = 0;
    for (int channel = 0; channel < channels; ++channel)
      ideal += kWaveHeight * std::sin(step * frame * (channel + 1)) / channels;
    largest = std::max(largest, std::abs(samples[frame] - ideal));
  }
  return largest;
}

int LargestDistance(const Mix_Chunk& a, const Mix_Chunk& b) {
  const auto* left = reinterpret_cast<const std::int16_t*>(a.abuf);
  const auto* right = reinterpret_cast<const std::int16_t*>(b.abuf);
  int largest = 0;
  for (Uint32 i = 0; i < std::min(a.alen, b.alen) / 2; ++i)
    largest = std::max(largest, std::abs(left[i] - right[i]));
  return largest;
}

struct MixerChunkDeleter {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};

TEST_F(SdlMixerDriverTest, AFileClipHoldsExactlyItsSoundInTheDeviceFormat) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  // How close the held samples must come: the file's own, SDL_mixer's whole-file conversion, or
  // the ideal wave.
  enum class Held { kAsInTheFile, kLikeSdlMixer, kNearTheWave };
  struct Case {
    const char* name;
    int channels;
    int frequency;
    Held held;
  };
  // The game's own clips are in the device's format and are held untouched. SDL rounds to 16
  // bits a little differently in its vector and plain code, so a sample may be one step off
  // SDL_mixer's whole-file conversion. Rates that do not divide the device's 22050 Hz go through
  // SDL's stream resampler, which lands a fraction of a sample away from SDL_mixer's.
  const Case cases[] = {{"Mono22050", 1, 22050, Held::kAsInTheFile},
                        {"Stereo11025", 2, 11025, Held::kLikeSdlMixer},
                        {"Stereo44100", 2, 44100, Held::kLikeSdlMixer},
                        {"Mono32000", 1, 32000, Held::kNearTheWave},
                        {"Stereo48000", 2, 48000, Held::kNearTheWave}};
  std::size_t held = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::path file = test.dataFolder() / (std::string(c.name) + ".wav");
    const std::vector<std::int16_t> wave = Wave(c.channels, c.frequency / 3);
    testing_support::WriteFile(file, testing_support::WavFile(c.channels, c.frequency, wave));
    std::unique_ptr<Mix_Chunk, MixerChunkDeleter> own(Mix_LoadWAV(file.c_str()));
    ASSERT_NE(own, nullptr) << Mix_GetError();
    AudioSource* source = MakeSource(engine::AudioClips::Load(c.name));
    source->Play();
    test.Step();
    ASSERT_EQ(driver->soundingChannels(), 1);
    Mix_Chunk* played = nullptr;
    for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
      if (Mix_Playing(channel)) played = Mix_GetChunk(channel);
    ASSERT_NE(played, nullptr);
    ASSERT_EQ(played->alen, own->alen);
    switch (c.held) {
      case Held::kAsInTheFile:
        ASSERT_EQ(played->alen, wave.size() * sizeof(std::int16_t));
        EXPECT_EQ(std::memcmp(played->abuf, wave.data(), played->alen), 0);
        break;
      case Held::kLikeSdlMixer:
        EXPECT_LE(LargestDistance(*played, *own), 1);
        break;
      case Held::kNearTheWave: {
        double before = LargestDistanceFromTheWave(*own, c.channels, c.frequency);
        EXPECT_LE(LargestDistanceFromTheWave(*played, c.channels, c.frequency), before + 2)
            << "SDL_mixer's own was " << before << " away";
        break;
      }
    }
    held += own->alen;
    EXPECT_EQ(driver->heldSampleBytes(), held);
    source->Stop();
  }
}

// Steps until no clip is decoding on the worker, at most a few seconds of the machine's time.
void StepUntilDecoded(testing_support::TestRuntime& test, engine::SdlMixerDriver& driver) {
  for (int i = 0; i < 500 && driver.decodingClips() > 0; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
    test.Step();
  }
}

TEST_F(SdlMixerDriverTest, ALongClipIsDecodedOnAWorkerAndSoundsOnceItIsReady) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  const int frequency = 22050;
  const int frames = static_cast<int>((engine::SdlMixerDriver::kDecodeAwaySeconds + 1) * frequency);
  const struct {
    const char* what;
    bool pauseWhileDecoding;
    bool stopWhileDecoding;
    int sounding;
  } cases[] = {{"played", false, false, 1}, {"paused meanwhile", true, false, 1},
               {"stopped meanwhile", false, true, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A clip of its own each time, so that each is decoded afresh.
    const std::string name = std::string("Music ") + c.what;
    testing_support::WriteFile(test.dataFolder() / (name + ".wav"),
                               testing_support::WavFile(1, frequency, frames));
    AudioSource* source = MakeSource(engine::AudioClips::Load(name));
    source->loop = true;
    source->Play();
    test.Step();
    // The frame that started it did not wait for the decoding.
    EXPECT_EQ(driver->decodingClips(), 1u);
    EXPECT_EQ(driver->soundingChannels(), 0);
    if (c.pauseWhileDecoding) source->Pause();
    if (c.stopWhileDecoding) source->Stop();
    StepUntilDecoded(test, *driver);
    ASSERT_EQ(driver->decodingClips(), 0u);
    EXPECT_EQ(driver->soundingChannels(), c.sounding);
    if (c.pauseWhileDecoding) {
      int paused = 0;
      for (int channel = 0; channel < Mix_AllocateChannels(-1); ++channel)
        paused += Mix_Paused(channel) && Mix_Playing(channel);
      EXPECT_EQ(paused, 1);
    }
    source->Stop();
    test.Step();
  }
}

TEST_F(SdlMixerDriverTest, AShortClipFromAFileSoundsInTheFrameThatStartsIt) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  engine::Resources::SetRoot(test.dataFolder());
  testing_support::WriteFile(test.dataFolder() / "Beep.wav",
                             testing_support::WavFile(1, 22050, 22050));
  AudioSource* source = MakeSource(engine::AudioClips::Load("Beep"));
  source->Play();
  test.Step();
  EXPECT_EQ(driver->decodingClips(), 0u);
  EXPECT_EQ(driver->soundingChannels(), 1);
}

TEST_F(SdlMixerDriverTest, ClipsMadeInCodeKeepTheirWholeLengthInTheDeviceFormat) {
  UseAudioDriver("dummy");
  engine::SdlMixerDriver* driver = AddSystem();
  ASSERT_NE(driver, nullptr) << "SDL's dummy audio device did not open";
  struct Case {
    std::shared_ptr<AudioClip> clip;
    std::size_t deviceFrames;
  };
  // Other rates and two channels are converted, the resampler's last frames included.
  const Case cases[] = {
      {Tone(1.0f), 22050},
      {AudioClip::CreateSilent("Pause", 0.5f, 22050), 11025},
      {AudioClip::CreateSilent("Rest", 0.5f, 44100), 11025},
      {AudioClip::Create("Chord", std::vector<float>(2 * 11025, 0.25f), 2, 11025), 22050}};
  AudioSource* source = MakeSource(nullptr);
  std::size_t held = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clip->name());
    source->PlayOneShot(c.clip);
    test.Step();
    held += c.deviceFrames * sizeof(std::int16_t);
    EXPECT_EQ(driver->heldSampleBytes(), held);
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
