#include "app/music/music_clips.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/ui/sound_clips.h"
#include "engine/audio/audio_clips.h"
#include "support/test_runtime.h"

namespace {

struct ClipCase {
  std::string path;
  float shortest;  // seconds
  float longest;
};

std::vector<ClipCase> AllClips() {
  std::vector<ClipCase> clips = {
      {MusicClips::kMainLoop, 20.0f, 60.0f},    {MusicClips::kCity, 15.0f, 60.0f},
      {MusicClips::kSettings, 15.0f, 60.0f},    {MusicClips::kMatch, 10.0f, 60.0f},
      {MusicClips::kSplash, 3.0f, 6.0f},        {SoundClips::kClick, 0.05f, 0.5f},
      {SoundClips::kGatePopUp, 0.3f, 2.0f},     {SoundClips::kGateNumber, 0.05f, 0.6f},
      {SoundClips::kRightAnswer, 0.5f, 2.5f},   {SoundClips::kWrongAnswer, 0.5f, 2.0f},
      {SoundClips::kClockSpinTick, 0.1f, 1.0f}, {SoundClips::kHandDragTick, 0.1f, 1.0f},
      {SoundClips::kGiftOpen, 0.5f, 3.0f},      {SoundClips::kCoin, 0.2f, 1.5f},
  };
  for (const char* bulb : SoundClips::kBulbLight) clips.push_back({bulb, 1.2f, 3.0f});
  return clips;
}

// The clips are made by the build; every name the game uses must find one the engine can read.
TEST(MusicClipsTest, EveryClipTheGameNamesIsMadeByTheBuild) {
  testing_support::TestRuntime test;
  for (const ClipCase& c : AllClips()) {
    auto clip = engine::AudioClips::Load(c.path);
    ASSERT_NE(clip, nullptr) << c.path;
    EXPECT_EQ(clip->channels(), 1) << c.path;
    EXPECT_EQ(clip->frequency(), 22050) << c.path;
    EXPECT_GE(clip->length(), c.shortest) << c.path;
    EXPECT_LE(clip->length(), c.longest) << c.path;
  }
}

}  // namespace
