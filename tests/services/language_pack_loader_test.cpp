#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/local_folder_asset_packs.h"
#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "services/language/language_pack_loader.h"
#include "support/audio_files.h"
#include "support/file_reading.h"
#include "support/test_runtime.h"

namespace {

namespace fs = std::filesystem;

struct RoutineHost : engine::Component {};

// Voice packs on a local "server" folder; the device cache starts empty.
class LanguagePackLoaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Platform::SetAssetPacks(
        std::make_shared<engine::LocalFolderAssetPacks>(Server(), Cache()));
    host = engine::GameObject::Create("Host")->AddComponent<RoutineHost>();
  }

  fs::path Server() const { return test.dataFolder() / "server"; }
  fs::path Cache() const { return test.dataFolder() / "cache"; }
  void AddClip(const fs::path& root, const std::string& address) {
    testing_support::WriteFile(root / "voice-xx" / address, testing_support::WavFile(1, 8000, 80));
  }
  void AddPack(const fs::path& root) {
    AddClip(root, "Language/xx/VoiceOvers/Time/h1.wav");
    AddClip(root, "Language/xx/VoiceOvers/Time/m15.wav");
    AddClip(root, "Language/xx/VoiceOvers/Feedback/Positive/00.wav");
    AddClip(root, "Language/xx/VoiceOvers/CallAGrownUp.wav");
  }

  // Runs a download to its end and returns what it reported.
  void Download() {
    host->StartCoroutine(LanguagePackLoader::Download(
        "xx", [this](float f) { progress.push_back(f); },
        [this](const std::string& message) { errors.push_back(message); }));
    test.Step(30);
  }

  testing_support::TestRuntime test;
  RoutineHost* host = nullptr;
  std::vector<float> progress;
  std::vector<std::string> errors;
};

TEST_F(LanguagePackLoaderTest, ADownloadCopiesThePackReportsProgressAndEndsReady) {
  AddPack(Server());
  Download();
  ASSERT_TRUE(errors.empty()) << errors.front();
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), 1.0f);
  EXPECT_GT(progress.size(), 1u);
  // Only the final report says 1: a caller reads it as success.
  for (std::size_t i = 0; i + 1 < progress.size(); ++i) EXPECT_LT(progress[i], 1.0f) << i;
  EXPECT_TRUE(LanguagePackLoader::IsReady("xx"));
  auto pack = LanguagePackLoader::PackFor("xx");
  ASSERT_TRUE(pack);
  EXPECT_EQ(pack->Time.size(), 2u);
  EXPECT_TRUE(pack->Time.contains("h1"));
  EXPECT_TRUE(pack->Positive.contains("00"));
  EXPECT_TRUE(pack->CallGrownUp);
  EXPECT_TRUE(fs::exists(Cache() / "voice-xx/Language/xx/VoiceOvers/Time/m15.wav"));
}

TEST_F(LanguagePackLoaderTest, ACachedPackSkipsTheDownloadAndReportsOnlyTheEnd) {
  AddPack(Server());
  AddPack(Cache());
  Download();
  EXPECT_TRUE(errors.empty());
  EXPECT_EQ(progress, std::vector<float>{1.0f});
  EXPECT_TRUE(LanguagePackLoader::IsReady("xx"));
}

TEST_F(LanguagePackLoaderTest, APackWithoutTimeClipsFailsAndIsNotMarkedReady) {
  AddClip(Server(), "Language/xx/VoiceOvers/Feedback/Positive/00.wav");
  AddClip(Server(), "Language/xx/VoiceOvers/Feedback/Negative/00.wav");
  Download();
  EXPECT_EQ(errors, std::vector<std::string>{LanguagePackLoader::kDidNotLoad});
  EXPECT_FALSE(LanguagePackLoader::IsReady("xx"));
  EXPECT_FALSE(LanguagePackLoader::PackFor("xx"));
}

TEST_F(LanguagePackLoaderTest, ALabelTheServerDoesNotHaveIsNotOnTheServerYet) {
  Download();
  EXPECT_EQ(errors, std::vector<std::string>{LanguagePackLoader::kNotOnServer});
  EXPECT_TRUE(progress.empty());
}

TEST_F(LanguagePackLoaderTest, AFailedDownloadKeepsAPackThatWasReadyBefore) {
  engine::Prefs::SetInt("VoicePackReady.xx", 1);
  AddClip(Server(), "Language/xx/VoiceOvers/Feedback/Positive/00.wav");
  Download();
  EXPECT_EQ(errors.size(), 1u);
  EXPECT_TRUE(LanguagePackLoader::IsReady("xx"));
}

TEST_F(LanguagePackLoaderTest, TryLoadCachedLoadsACompleteCacheAndForgetsAnIncompleteOne) {
  AddPack(Server());
  AddPack(Cache());
  EXPECT_FALSE(LanguagePackLoader::TryLoadCached("xx"));  // never marked ready
  engine::Prefs::SetInt("VoicePackReady.xx", 1);
  EXPECT_TRUE(LanguagePackLoader::IsReady("xx"));
  EXPECT_FALSE(LanguagePackLoader::PackFor("xx"));
  EXPECT_TRUE(LanguagePackLoader::TryLoadCached("xx"));
  EXPECT_TRUE(LanguagePackLoader::PackFor("xx"));

  LanguagePackLoader::Loaded().clear();
  fs::remove(Cache() / "voice-xx/Language/xx/VoiceOvers/Time/h1.wav");
  EXPECT_FALSE(LanguagePackLoader::TryLoadCached("xx"));
  EXPECT_EQ(engine::Prefs::GetInt("VoicePackReady.xx", -1), 0);
}

TEST(LanguagePackLoaderSortingTest, ClipsGoWhereTheirFolderSays) {
  struct Case {
    std::string address;
    std::string clipName;
    const char* where;
    std::string key;
  };
  for (const Case& c : std::vector<Case>{
           {"Language/xx/VoiceOvers/Time/h1.wav", "spoken_h1", "Time", "spoken_h1"},
           {"Language\\xx\\VoiceOvers\\Feedback\\Negative\\03.ogg", "x", "Negative", "03"},
           {"language/xx/voiceovers/feedback/positive/04.wav", "x", "Positive", "04"},
           {"Language/xx/VoiceOvers/Feedback/Positive/CallAGrownUp.wav", "x", "Positive",
            "CallAGrownUp"},
           {"Language/xx/VoiceOvers/CallAGrownUp.wav", "x", "CallGrownUp", ""},
           {"Language/xx/VoiceOvers/callagrownup.wav", "callagrownup", "Time", "callagrownup"},
       }) {
    VoicePack pack;
    LanguagePackLoader::AddClip(pack, c.address, engine::AudioClip::CreateSilent(c.clipName, 0.1f));
    const std::string where = c.where;
    EXPECT_EQ(pack.Time.contains(c.key), where == "Time") << c.address;
    EXPECT_EQ(pack.Positive.contains(c.key), where == "Positive") << c.address;
    EXPECT_EQ(pack.Negative.contains(c.key), where == "Negative") << c.address;
    EXPECT_EQ(pack.CallGrownUp != nullptr, where == "CallGrownUp") << c.address;
  }
}

}  // namespace
