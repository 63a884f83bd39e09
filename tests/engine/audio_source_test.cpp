#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioMixer;
using engine::AudioSource;
using engine::GameObject;
using engine::LogLevel;

constexpr int kFramesPerSecond = 60;

class AudioSourceTest : public ::testing::Test {
 protected:
  AudioSourceTest() {
    auto owned = std::make_unique<engine::VirtualAudioDriver>();
    driver = owned.get();
    test.runtime().AddSystem(std::make_unique<engine::AudioSystem>(std::move(owned)));
  }

  AudioSource* MakeSource(const char* name, float seconds = 0.5f) {
    auto* source = GameObject::Create(name)->AddComponent<AudioSource>();
    source->playOnAwake = false;
    source->clip = AudioClip::CreateSilent(std::string(name) + "Clip", seconds);
    return source;
  }
  void StepFrames(int frames) { test.Step(frames, 1.0f / kFramesPerSecond); }

  testing_support::TestRuntime test;
  engine::VirtualAudioDriver* driver = nullptr;
};

TEST_F(AudioSourceTest, PlaysForExactlyTheLengthOfItsClip) {
  AudioSource* source = MakeSource("Voice", 0.5f);
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  StepFrames(29);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 29.0f / 60.0f, 1e-4f);
  ASSERT_EQ(driver->sounding().size(), 1u);
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0.0f);
  EXPECT_TRUE(driver->sounding().empty());
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_EQ(driver->played()[0].clipName, "VoiceClip");
  EXPECT_EQ(driver->played()[0].sourceName, "Voice");
  EXPECT_EQ(driver->played()[0].source.get(), &source->gameObject());
  EXPECT_EQ(driver->played()[0].startTime, 0.0);
}

TEST_F(AudioSourceTest, ALoopingClipKeepsPlayingAndWraps) {
  AudioSource* source = MakeSource("Music", 0.25f);
  source->loop = true;
  source->Play();
  StepFrames(2 * kFramesPerSecond + 3);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_NEAR(source->time(), 3.0f / 60.0f, 1e-4f);
  EXPECT_EQ(driver->played().size(), 1u);
  EXPECT_EQ(driver->sounding().size(), 1u);
  EXPECT_TRUE(driver->played()[0].loop);
}

TEST_F(AudioSourceTest, ADelayedPlayWaitsThenLastsItsLength) {
  AudioSource* source = MakeSource("Voice", 0.25f);
  StepFrames(6);
  source->PlayDelayed(0.5f);
  EXPECT_TRUE(source->isPlaying());
  StepFrames(29);
  EXPECT_TRUE(driver->played().empty());
  EXPECT_EQ(source->time(), 0.0f);
  StepFrames(1);
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_NEAR(driver->played()[0].startTime, 0.6, 1e-5);
  StepFrames(14);
  EXPECT_TRUE(source->isPlaying());
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

// Games speak a time as clips on several sources, each delayed by the lengths before it, and
// schedule their next step after the summed length.
class Speaker : public engine::Component {
 public:
  std::vector<AudioSource*> sources;
  std::vector<std::shared_ptr<AudioClip>> clips;
  std::optional<bool> playingWhenDone;

  void Speak() {
    float delay = 0.0f;
    for (std::size_t i = 0; i < clips.size(); ++i) {
      sources[i]->clip = clips[i];
      sources[i]->PlayDelayed(delay);
      delay += clips[i]->length();
    }
    Invoke(&Speaker::Done, delay);
  }
  void Done() {
    playingWhenDone =
        std::any_of(sources.begin(), sources.end(), [](AudioSource* s) { return s->isPlaying(); });
  }
};

// Speaks once and steps until the delayed call; returns whether the last clip was still playing in
// the frame before it.
bool SpeakUntilDone(Speaker& speaker, const std::function<void()>& step) {
  speaker.Speak();
  bool lastWasPlaying = false;
  for (int frame = 0; frame < 5 * kFramesPerSecond && !speaker.playingWhenDone; ++frame) {
    lastWasPlaying = speaker.sources.back()->isPlaying();
    step();
  }
  return lastWasPlaying;
}

TEST_F(AudioSourceTest, ClipLengthsPaceBackToBackSpeechLikeDelayedCalls) {
  const std::vector<std::vector<float>> cases = {{0.31f, 0.27f, 0.4f}, {0.25f, 0.25f}, {0.05f}};
  for (const auto& lengths : cases) {
    auto* speaker = GameObject::Create("Speaker")->AddComponent<Speaker>();
    for (float length : lengths) {
      speaker->sources.push_back(MakeSource("Slot"));
      speaker->clips.push_back(AudioClip::CreateSilent("Word", length));
    }
    StepFrames(1);
    std::size_t first = driver->played().size();
    double due = engine::Time::time();
    EXPECT_TRUE(SpeakUntilDone(*speaker, [&] { StepFrames(1); }));
    ASSERT_TRUE(speaker->playingWhenDone.has_value());
    EXPECT_FALSE(*speaker->playingWhenDone);
    for (std::size_t i = 0; i < lengths.size(); ++i) {
      EXPECT_NEAR(driver->played()[first + i].startTime, due, 1e-5);
      due += lengths[i];
    }
    GameObject::Destroy(&speaker->gameObject());
  }
}

TEST_F(AudioSourceTest, ClipsAndDelayedCallsStayInStepLateInALongSession) {
  StepFrames(40 * 60 * kFramesPerSecond);
  auto* speaker = GameObject::Create("Speaker")->AddComponent<Speaker>();
  for (float length : {0.25f, 0.25f, 1.0f / 3.0f}) {
    speaker->sources.push_back(MakeSource("Slot"));
    speaker->clips.push_back(AudioClip::CreateSilent("Word", length));
  }
  EXPECT_TRUE(SpeakUntilDone(*speaker, [&] { StepFrames(1); }));
  ASSERT_TRUE(speaker->playingWhenDone.has_value());
  EXPECT_FALSE(*speaker->playingWhenDone);
}

struct GainCase {
  float volume;
  std::optional<float> decibels;  // none: no mixer group
  bool mute;
  float gain;
};

TEST_F(AudioSourceTest, GainIsVolumeTimesTheGroupLevelWithinZeroAndOne) {
  auto group = AudioMixer::Main().AddGroup("Music", "Volume");
  const GainCase cases[] = {
      {0.1f, 20.0f, false, 1.0f},     {0.5f, 20.0f, false, 1.0f}, {1.0f, -80.0f, false, 1e-4f},
      {0.1f, -80.0f, false, 1e-5f},   {0.3f, 0.0f, false, 0.3f},  {0.3f, {}, false, 0.3f},
      {0.5f, -6.0206f, false, 0.25f}, {1.0f, 0.0f, true, 0.0f},   {0.1f, 20.0f, true, 0.0f},
      {1.5f, {}, false, 1.0f},        {-0.2f, 0.0f, false, 0.0f},
  };
  for (const GainCase& c : cases) {
    AudioSource* source = MakeSource("Source");
    source->volume = c.volume;
    source->mute = c.mute;
    if (c.decibels) {
      source->outputAudioMixerGroup = group;
      ASSERT_TRUE(AudioMixer::Main().SetFloat("Volume", *c.decibels));
    }
    source->Play();
    StepFrames(1);
    float tolerance = c.gain * 1e-4f + 1e-7f;
    EXPECT_NEAR(source->EffectiveGain(), c.gain, tolerance) << c.volume << " " << c.mute;
    EXPECT_NEAR(driver->played().back().gain, c.gain, tolerance) << c.volume << " " << c.mute;
    source->Stop();
  }
}

TEST_F(AudioSourceTest, MuteAndMixerChangesReachASoundingVoice) {
  auto group = AudioMixer::Main().AddGroup("Music", "Volume");
  AudioSource* source = MakeSource("Music", 5.0f);
  source->volume = 0.1f;
  source->outputAudioMixerGroup = group;
  AudioMixer::Main().SetFloat("Volume", 20.0f);
  source->Play();
  StepFrames(1);
  EXPECT_FLOAT_EQ(driver->sounding().at(0).gain, 1.0f);

  source->mute = true;
  StepFrames(1);
  EXPECT_EQ(driver->sounding().at(0).gain, 0.0f);
  EXPECT_TRUE(source->isPlaying());

  source->mute = false;
  AudioMixer::Main().SetFloat("Volume", -80.0f);
  StepFrames(1);
  EXPECT_NEAR(driver->sounding().at(0).gain, 1e-5f, 1e-9f);
  EXPECT_FLOAT_EQ(driver->played().at(0).gain, 1.0f);
}

TEST_F(AudioSourceTest, OneShotsOverlapAndLeaveTheClipAlone) {
  AudioSource* source = MakeSource("Shared", 2.0f);
  source->volume = 0.8f;
  source->Play();
  auto click = AudioClip::CreateSilent("Click", 0.1f);
  source->PlayOneShot(click, 0.5f);
  source->PlayOneShot(click);
  StepFrames(1);
  ASSERT_EQ(driver->played().size(), 3u);
  EXPECT_FALSE(driver->played()[0].oneShot);
  EXPECT_TRUE(driver->played()[1].oneShot);
  EXPECT_EQ(driver->played()[1].clipName, "Click");
  EXPECT_FLOAT_EQ(driver->played()[1].gain, 0.4f);
  EXPECT_FLOAT_EQ(driver->played()[2].gain, 0.8f);
  EXPECT_EQ(source->clip->name(), "SharedClip");

  StepFrames(6);
  ASSERT_EQ(driver->sounding().size(), 1u);
  EXPECT_EQ(driver->sounding()[0].play.clipName, "SharedClip");
  EXPECT_NEAR(source->time(), 7.0f / 60.0f, 1e-4f);
}

TEST_F(AudioSourceTest, AOneShotAloneCountsAsPlayingUntilItEnds) {
  AudioSource* source = MakeSource("Shared");
  source->clip = nullptr;
  source->PlayOneShot(AudioClip::CreateSilent("Click", 0.1f));
  EXPECT_TRUE(source->isPlaying());
  StepFrames(6);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, StopEndsTheClipAndEveryOneShot) {
  AudioSource* source = MakeSource("Shared", 2.0f);
  source->Play();
  source->PlayOneShot(AudioClip::CreateSilent("Click", 1.0f));
  StepFrames(1);
  ASSERT_EQ(driver->sounding().size(), 2u);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(driver->sounding().empty());
  EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsTheClip) {
  AudioSource* source = MakeSource("Voice", 0.5f);
  source->Play();
  StepFrames(15);
  source->Play();
  StepFrames(1);
  EXPECT_EQ(driver->sounding().size(), 1u);
  ASSERT_EQ(driver->played().size(), 2u);
  EXPECT_NEAR(driver->played()[1].startTime, 0.25, 1e-5);
  StepFrames(28);
  EXPECT_TRUE(source->isPlaying());
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, APausedClipHoldsItsPlaceUntilUnpaused) {
  AudioSource* source = MakeSource("Voice", 0.5f);
  source->Play();
  StepFrames(15);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  StepFrames(60);
  EXPECT_NEAR(source->time(), 0.25f, 1e-4f);
  EXPECT_TRUE(driver->sounding().at(0).paused);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  StepFrames(14);
  EXPECT_TRUE(source->isPlaying());
  EXPECT_FALSE(driver->sounding().at(0).paused);
  StepFrames(1);
  EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, DestroyingOrSwitchingOffTheObjectStopsItsSound) {
  for (bool destroy : {true, false}) {
    AudioSource* source = MakeSource("Voice", 3.0f);
    source->loop = true;
    source->Play();
    source->PlayOneShot(AudioClip::CreateSilent("Click", 2.0f));
    StepFrames(1);
    ASSERT_EQ(driver->sounding().size(), 2u);
    if (destroy) {
      GameObject::Destroy(&source->gameObject());
      StepFrames(1);
    } else {
      source->gameObject().SetActive(false);
      EXPECT_FALSE(source->isPlaying());
    }
    EXPECT_TRUE(driver->sounding().empty()) << destroy;
    if (!destroy) GameObject::Destroy(&source->gameObject());
  }
}

TEST_F(AudioSourceTest, ASourceOnAKeptObjectPlaysOnThroughASceneLoad) {
  engine::SceneManager::Register("Next", [] { GameObject::Create("Other"); });
  AudioSource* kept = MakeSource("CrossSceneAudio", 2.0f);
  AudioSource* local = MakeSource("Local", 2.0f);
  GameObject::DontDestroyOnLoad(&kept->gameObject());
  kept->Play();
  local->Play();
  StepFrames(1);
  test.runtime().LoadSceneNow("Next");
  StepFrames(1);
  ASSERT_EQ(driver->sounding().size(), 1u);
  EXPECT_EQ(driver->sounding()[0].play.sourceName, "CrossSceneAudio");
}

TEST_F(AudioSourceTest, ADisabledSourcePlaysNothingAndSaysSo) {
  AudioSource* disabled = MakeSource("Disabled");
  disabled->SetEnabled(false);
  AudioSource* inactive = MakeSource("Inactive");
  inactive->gameObject().SetActive(false);
  testing_support::LogCapture log;
  for (AudioSource* source : {disabled, inactive}) {
    source->Play();
    source->PlayOneShot(AudioClip::CreateSilent("Click", 0.1f));
    EXPECT_FALSE(source->isPlaying());
  }
  StepFrames(1);
  EXPECT_TRUE(driver->played().empty());
  EXPECT_EQ(log.Count(LogLevel::Warning), 4);
}

TEST_F(AudioSourceTest, AOneShotWithoutAClipIsReported) {
  AudioSource* source = MakeSource("Shared");
  testing_support::LogCapture log;
  source->PlayOneShot(nullptr);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "PlayOneShot on \"Shared\""));
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSceneComesUpAndOnlyThen) {
  auto jingle = AudioClip::CreateSilent("Jingle", 1.0f);
  engine::SceneManager::Register("Splash", [&] {
    GameObject::Create("Auto")->AddComponent<AudioSource>()->clip = jingle;
    auto* quiet = GameObject::Create("Quiet")->AddComponent<AudioSource>();
    quiet->clip = jingle;
    quiet->playOnAwake = false;
  });
  test.runtime().LoadSceneNow("Splash");
  StepFrames(1);
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_EQ(driver->played()[0].sourceName, "Auto");
}

TEST(AudioSystemTest, ASourceThatStartedBeforeTheSystemExistedIsStillHeard) {
  testing_support::TestRuntime test;
  auto* source = GameObject::Create("Early")->AddComponent<AudioSource>();
  source->clip = AudioClip::CreateSilent("Jingle", 1.0f);
  source->Play();
  auto owned = std::make_unique<engine::VirtualAudioDriver>();
  auto* driver = owned.get();
  test.runtime().AddSystem(std::make_unique<engine::AudioSystem>(std::move(owned)));
  test.Step();
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_EQ(driver->played()[0].clipName, "Jingle");
}

TEST(AudioSystemTest, WithoutASystemClipsStillTakeTheirTime) {
  testing_support::TestRuntime test;
  auto* source = GameObject::Create("Lonely")->AddComponent<AudioSource>();
  source->clip = AudioClip::CreateSilent("Jingle", 0.5f);
  source->Play();
  test.Step(29);
  EXPECT_TRUE(source->isPlaying());
  test.Step(1);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
