#include <gtest/gtest.h>

#include "engine/audio/audio_mixer.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::AudioMixer;
using engine::LogLevel;

TEST(AudioMixerTest, ExposedVolumesAreSetAndReadByParameterName) {
  AudioMixer mixer;
  auto music = mixer.AddGroup("Music", "Volume");
  auto sfx = mixer.AddGroup("SFX", "SfxVolume");
  EXPECT_TRUE(mixer.SetFloat("Volume", -80.0f));
  EXPECT_EQ(mixer.GetFloat("Volume"), -80.0f);
  EXPECT_EQ(music->volumeDb(), -80.0f);
  EXPECT_EQ(sfx->volumeDb(), 0.0f);
  EXPECT_EQ(music->audioMixer(), &mixer);
  EXPECT_EQ(mixer.FindGroup("SFX"), sfx);
  EXPECT_FLOAT_EQ(music->gain(), 1e-4f);
}

TEST(AudioMixerTest, AnUnknownParameterChangesNothingAndIsReported) {
  AudioMixer mixer;
  mixer.AddGroup("Music", "Volume");
  testing_support::LogCapture log;
  EXPECT_FALSE(mixer.SetFloat("MusicVolume", 20.0f));
  EXPECT_EQ(mixer.GetFloat("MusicVolume"), std::nullopt);
  EXPECT_EQ(mixer.GetFloat("Volume"), 0.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"MusicVolume\""));
}

TEST(AudioMixerTest, NamesAndParametersStayUnique) {
  AudioMixer mixer;
  auto music = mixer.AddGroup("Music", "Volume");
  testing_support::LogCapture log;
  EXPECT_EQ(mixer.AddGroup("Music", "Other"), music);
  EXPECT_EQ(mixer.AddGroup("Voices", "Volume"), nullptr);
  EXPECT_EQ(mixer.groups().size(), 1u);
  EXPECT_EQ(log.Count(LogLevel::Warning) + log.Count(LogLevel::Error), 2);
}

TEST(AudioMixerTest, TheMainMixerStartsEveryRuntimeEmpty) {
  std::shared_ptr<engine::AudioMixerGroup> old;
  {
    testing_support::TestRuntime test;
    old = AudioMixer::Main().AddGroup("Music", "Volume");
    AudioMixer::Main().SetFloat("Volume", -80.0f);
  }
  testing_support::TestRuntime test;
  EXPECT_TRUE(AudioMixer::Main().groups().empty());
  EXPECT_EQ(old->audioMixer(), nullptr);
  EXPECT_EQ(AudioMixer::Main().GetFloat("Volume"), std::nullopt);
}

}  // namespace
