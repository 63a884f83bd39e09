#include "app/music/central_bgm_control.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/music/music_mixer.h"
#include "app/settings/main_settings.h"
#include "engine/audio/audio_clips.h"
#include "engine/platform/resources.h"
#include "music_fixture.h"
#include "support/audio_files.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::AudioClip;
using testing_support::ReadFile;
using testing_support::WriteFile;

class CentralBGMControlTest : public MusicFixture {
 protected:
  void WriteSettings(std::string_view text) const { WriteFile(MainSettings::ConfigPath(), text); }
  std::string Sounding() const {
    auto voices = driver->sounding();
    std::string names;
    for (const auto& v : voices) names += (names.empty() ? "" : ",") + v.play.clipName;
    return names;
  }

  std::shared_ptr<AudioClip> cityClip = AudioClip::CreateSilent("City", 5.0f);
};

TEST_F(CentralBGMControlTest, StaysSilentUntilEnabledThenLoopsTheMainClip) {
  test.Step(30);
  EXPECT_TRUE(driver->played().empty());
  EXPECT_FALSE(fs::exists(MainSettings::ConfigPath())) << "the settings are read when it starts";
  StartMusic();
  EXPECT_EQ(player->gameAudio.get(), musicSource);
  EXPECT_TRUE(player->mainMusic);
  ASSERT_EQ(driver->played().size(), 1u);
  EXPECT_EQ(driver->played()[0].clipName, "MainLoop");
  EXPECT_TRUE(driver->played()[0].loop);
  EXPECT_EQ(musicSource->volume, 0.1f);
  test.StepSeconds(20.0f);
  EXPECT_EQ(Sounding(), "MainLoop") << "loops past its 8 s";
}

TEST_F(CentralBGMControlTest, AFirstStartWritesTheSettingsAndPlaysAtPlus20Db) {
  StartMusic();
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"True"})");
  EXPECT_EQ(MusicVolumeDb(), 20.0f);
  EXPECT_FLOAT_EQ(musicSource->EffectiveGain(), 1.0f);
}

struct StartCase {
  const char* name;
  const char* file;
  float decibels;
};

class CentralBGMControlStartTest : public CentralBGMControlTest,
                                   public ::testing::WithParamInterface<StartCase> {};

TEST_P(CentralBGMControlStartTest, SetsTheMixerFromTheMusicSetting) {
  WriteSettings(GetParam().file);
  StartMusic();
  EXPECT_EQ(MusicVolumeDb(), GetParam().decibels);
  EXPECT_EQ(musicSource->volume, 0.1f) << "the clip still plays at the source volume";
  EXPECT_EQ(Sounding(), "MainLoop");
}

INSTANTIATE_TEST_SUITE_P(Settings, CentralBGMControlStartTest,
                         ::testing::Values(StartCase{"On", R"({"Music":"True"})", 20.0f},
                                           StartCase{"Off", R"({"Music":"False"})", -80.0f},
                                           StartCase{"LowerCase", R"({"Music":"true"})", -80.0f},
                                           StartCase{"Missing", R"({"Sfx":"False"})", 20.0f},
                                           StartCase{"Broken", "{", 20.0f}),
                         [](const ::testing::TestParamInfo<StartCase>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(CentralBGMControlTest, MutedMusicIsFourOrdersOfMagnitudeQuieter) {
  WriteSettings(R"({"Music":"False"})");
  StartMusic();
  EXPECT_NEAR(musicSource->EffectiveGain(), 1e-5f, 1e-9f);
}

TEST_F(CentralBGMControlTest, ASettingsFolderThatCannotBeMadeStillLetsTheMusicPlay) {
  WriteFile(test.dataFolder() / "Player", "a file where the folder belongs");
  testing_support::LogCapture log;
  StartMusic();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The game settings could not be written"));
  EXPECT_EQ(MusicVolumeDb(), 20.0f);
  EXPECT_EQ(Sounding(), "MainLoop");
}

TEST_F(CentralBGMControlTest, ASceneClipReplacesTheMainClipAndLoops) {
  StartMusic();
  player->changeSceneClip();
  EXPECT_TRUE(player->mainMusic);
  EXPECT_EQ(Sounding(), "") << "silent between the two calls";
  EXPECT_FALSE(musicSource->loop);
  EXPECT_EQ(musicSource->volume, 0.0f);
  player->insertClip(cityClip);
  EXPECT_FALSE(player->mainMusic);
  test.StepSeconds(12.0f);
  EXPECT_EQ(Sounding(), "City");
  EXPECT_TRUE(musicSource->loop);
  EXPECT_EQ(musicSource->volume, 0.1f);
}

TEST_F(CentralBGMControlTest, ASecondInsertWithoutRearmingIsIgnored) {
  StartMusic();
  player->changeSceneClip();
  player->insertClip(cityClip);
  test.StepSeconds(1.0f);
  player->insertClip(AudioClip::CreateSilent("Match", 5.0f));
  test.Step();
  EXPECT_EQ(Sounding(), "City");
  EXPECT_NEAR(musicSource->time(), 1.0f + 1.0f / 60.0f, 1e-3f) << "not restarted";
}

TEST_F(CentralBGMControlTest, InsertingNoClipKeepsSilenceUntilTheWayBack) {
  StartMusic();
  player->changeSceneClip();
  player->insertClip(nullptr);
  test.StepSeconds(3.0f);
  EXPECT_EQ(Sounding(), "");
  player->changetoMainSceneClip();
  test.Step();
  EXPECT_EQ(Sounding(), "MainLoop");
  EXPECT_TRUE(player->mainMusic);
}

TEST_F(CentralBGMControlTest, TheWayBackRestartsTheMainClipFromItsBeginning) {
  StartMusic();
  test.StepSeconds(3.0f);
  player->changeSceneClip();
  player->insertClip(cityClip);
  test.StepSeconds(2.0f);
  player->changetoMainSceneClip();
  EXPECT_EQ(musicSource->time(), 0.0f);
  test.Step(6);
  EXPECT_NEAR(musicSource->time(), 0.1f, 1e-3f);
  ASSERT_EQ(driver->played().size(), 3u);
  EXPECT_EQ(driver->played()[2].clipName, "MainLoop");
  EXPECT_TRUE(musicSource->loop);
  EXPECT_EQ(musicSource->volume, 0.1f);
}

TEST_F(CentralBGMControlTest, VolumeDownSetsTheSourceVolume) {
  StartMusic();
  player->volumeDown(0.05f);
  EXPECT_EQ(musicSource->volume, 0.05f);
}

TEST_F(CentralBGMControlTest, TheBuilderWiresTheMusicAsTheRootExpects) {
  EXPECT_FALSE(player->enabled()) << "the splash enables it";
  EXPECT_EQ(musicSource->outputAudioMixerGroup, MusicMixer::Group());
  EXPECT_EQ(MusicMixer::Group()->exposedVolume(), "Volume");
  EXPECT_FALSE(musicSource->playOnAwake);
  EXPECT_FALSE(clickSource->playOnAwake);
  EXPECT_EQ(root->FindChild("CentralBGM/CrossSceneAudio"), &clickSource->gameObject());
}

TEST(CentralBGMObjectTest, TheMainClipIsTheMainLoopResource) {
  testing_support::TestRuntime test;
  testing_support::TempFolder resources;
  WriteFile(resources.path() / "Music" / "MainLoop.wav", testing_support::WavFile(1, 22050, 22050));
  engine::Resources::SetRoot(resources.path());
  engine::Resources::SetGeneratedRoot(resources.path());
  engine::GameObject* music = BuildCentralBGM(engine::GameObject::Create("CentralControl"));
  auto clip = music->GetComponent<CentralBGMControl>()->mainMusicClip;
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip, engine::AudioClips::Load("Music/MainLoop"));
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
}

}  // namespace
