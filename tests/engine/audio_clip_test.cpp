#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_clips.h"
#include "engine/platform/resources.h"
#include "support/audio_files.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::AudioClip;
using engine::AudioClips;
using engine::LogLevel;
using testing_support::OggPage;
using testing_support::OggVorbisFile;
using testing_support::VorbisIdHeader;
using testing_support::WavFile;
using testing_support::WriteFile;

class AudioClipLoadTest : public ::testing::Test {
 protected:
  AudioClipLoadTest() { engine::Resources::SetRoot(test.dataFolder() / "resources"); }
  void Put(const std::string& relative, const std::string& bytes) {
    WriteFile(test.dataFolder() / "resources" / relative, bytes);
  }

  testing_support::TestRuntime test;
};

TEST(AudioClipTest, LengthFollowsFramesAndRate) {
  auto silent = AudioClip::CreateSilent("Pause", 1.25f, 8000);
  EXPECT_EQ(silent->samples(), 10000);
  EXPECT_FLOAT_EQ(silent->length(), 1.25f);
  EXPECT_TRUE(silent->data().empty());

  auto stereo = AudioClip::Create("Tone", std::vector<float>(2 * 441, 0.5f), 2, 44100);
  EXPECT_EQ(stereo->samples(), 441);
  EXPECT_EQ(stereo->channels(), 2);
  EXPECT_FLOAT_EQ(stereo->length(), 0.01f);
}

TEST(AudioClipTest, RefusesImpossibleClips) {
  const std::function<void()> cases[] = {
      [] { AudioClip::Create("Odd", std::vector<float>(3), 2, 44100); },
      [] { AudioClip::Create("NoChannels", {}, 0, 44100); },
      [] { AudioClip::Create("NoRate", {0.0f}, 1, 0); },
      [] { AudioClip::CreateSilent("Negative", -1.0f); },
  };
  for (const auto& make : cases) EXPECT_THROW(make(), std::invalid_argument);
}

TEST_F(AudioClipLoadTest, ReadsAWavFileAndKeepsIt) {
  Put("Language/en/VoiceOvers/CallAGrownUp.wav", WavFile(1, 8000, 4000));
  auto clip = AudioClips::Load("Language/en/VoiceOvers/CallAGrownUp");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->name(), "CallAGrownUp");
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->frequency(), 8000);
  EXPECT_EQ(clip->samples(), 4000);
  EXPECT_FLOAT_EQ(clip->length(), 0.5f);
  EXPECT_EQ(AudioClips::Load("Language/en/VoiceOvers/CallAGrownUp"), clip);
}

TEST_F(AudioClipLoadTest, ALoadedClipIsFoundWithoutItsFile) {
  Put("Language/en/VoiceOvers/CallAGrownUp.wav", WavFile(1, 8000, 4000));
  EXPECT_EQ(AudioClips::Loaded("Language/en/VoiceOvers/CallAGrownUp"), nullptr);
  auto clip = AudioClips::Load("Language/en/VoiceOvers/CallAGrownUp");
  ASSERT_NE(clip, nullptr);
  std::filesystem::remove_all(test.dataFolder() / "resources" / "Language");
  EXPECT_EQ(AudioClips::Loaded("Language/en/VoiceOvers/CallAGrownUp"), clip);
}

TEST_F(AudioClipLoadTest, ReadsTheLengthOfAnOggVorbisFile) {
  Put("Music/Main.ogg", OggVorbisFile(2, 44100, 66150));
  auto clip = AudioClips::Load("Music/Main");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 2);
  EXPECT_EQ(clip->frequency(), 44100);
  EXPECT_FLOAT_EQ(clip->length(), 1.5f);
}

TEST_F(AudioClipLoadTest, TakesTheLengthFromTheLastIntactPage) {
  std::string file = OggVorbisFile(1, 1000, 250);
  std::string last = OggPage(0x1234abcd, 3, 900, 0x04, std::string(40, '\x11'));
  last[40] ^= 0x01;  // a damaged body: its checksum no longer matches
  Put("Music/Cut.ogg", file + last);
  auto clip = AudioClips::Load("Music/Cut");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 250);
}

TEST_F(AudioClipLoadTest, IgnoresPagesOfAnotherStream) {
  std::string other = OggPage(0x0bad0bad, 0, 5000, 0x04, std::string(40, '\x11'));
  Put("Music/Mixed.ogg", OggVorbisFile(1, 1000, 250) + other);
  auto clip = AudioClips::Load("Music/Mixed");
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), 250);
}

TEST_F(AudioClipLoadTest, AFileThatIsNoClipGivesNoneAndAWarning) {
  std::string opus = OggPage(7, 0, 0, 0x02, "OpusHead" + std::string(11, '\x01'));
  std::string badChecksum = OggVorbisFile(1, 8000, 100);
  badChecksum[22] ^= 0x01;
  std::string noRate = OggPage(7, 0, 0, 0x02, VorbisIdHeader(1, 0)) + OggPage(7, 1, 8, 0x04, "x");
  const std::pair<std::string, std::string> cases[] = {
      {"Empty.wav", ""},
      {"Text.wav", "just some words"},
      {"Truncated.wav", WavFile(1, 8000, 100).substr(0, 30)},
      {"Opus.ogg", opus},
      {"BadChecksum.ogg", badChecksum},
      {"NoRate.ogg", noRate},
      {"Truncated.ogg", OggVorbisFile(1, 8000, 100).substr(0, 40)},
  };
  for (const auto& [file, bytes] : cases) {
    Put("Broken/" + file, bytes);
    std::string path = "Broken/" + file.substr(0, file.find('.'));
    testing_support::LogCapture log;
    EXPECT_EQ(AudioClips::Load(path), nullptr) << file;
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + path + "\" cannot be read")) << file;
  }
}

TEST_F(AudioClipLoadTest, AMissingClipGivesNoneAndAWarning) {
  testing_support::LogCapture log;
  EXPECT_EQ(AudioClips::Load("Language/en/VoiceOvers/Nothing"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Language/en/VoiceOvers/Nothing\" not found"));
}

TEST_F(AudioClipLoadTest, APathOutsideTheResourcesIsRefused) {
  WriteFile(test.dataFolder() / "Outside.wav", WavFile(1, 8000, 10));
  testing_support::LogCapture log;
  EXPECT_EQ(AudioClips::Load("../Outside"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "refused"));
}

TEST(AudioClipCacheTest, ANewRuntimeReadsClipsAfresh) {
  for (int run = 0; run < 2; ++run) {
    testing_support::TestRuntime test;
    engine::Resources::SetRoot(test.dataFolder());
    WriteFile(test.dataFolder() / "Click.wav", WavFile(1, 8000, 80 * (run + 1)));
    auto clip = AudioClips::Load("Click");
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->samples(), 80 * (run + 1));
  }
}

}  // namespace
