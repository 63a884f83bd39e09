#include "app/settings/main_settings.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "music_fixture.h"
#include "support/failing_file_system.h"
#include "support/file_reading.h"
#include "support/log_capture.h"

namespace {

namespace fs = std::filesystem;
using testing_support::FileNames;
using testing_support::LogCapture;
using testing_support::ReadFile;
using testing_support::WriteFile;
using Entries = std::vector<std::pair<std::string, std::string>>;

Entries EntriesOf(const MainSettings::ConfigMap& map) {
  return {map.begin(), map.end()};
}

class MainSettingsTest : public ::testing::Test {
 protected:
  fs::path File() const { return MainSettings::ConfigPath(); }
  void WriteSettings(std::string_view text) const { WriteFile(File(), text); }

  testing_support::TestRuntime test;
};

TEST_F(MainSettingsTest, TheFileLivesInPlayerSettingsOfTheDataFolder) {
  EXPECT_EQ(File(), test.dataFolder() / "Player" / "Settings" / "GameSettings.json");
}

TEST_F(MainSettingsTest, AFirstReadOnANewDeviceWritesTheDefaultAndReadsNothing) {
  LogCapture log;
  MainSettings::readConfig();
  EXPECT_EQ(ReadFile(File()), R"({"Music":"True"})");
  EXPECT_EQ(EntriesOf(MainSettings::ConfigSetting()), (Entries{{"Music", "True"}}));
  ASSERT_EQ(log.lines().size(), 2u);
  EXPECT_EQ(log.lines()[0].text, "read config");
  EXPECT_EQ(log.lines()[1].text, "Create Game Setting JSON File");
}

TEST_F(MainSettingsTest, WithNoFolderTheMapInMemoryIsWrittenAsItIs) {
  MainSettings::ConfigSetting()["Music"] = "False";
  MainSettings::readConfig();
  EXPECT_EQ(ReadFile(File()), R"({"Music":"False"})");
  EXPECT_FALSE(MainSettings::MusicEnabled());
}

struct ReadCase {
  const char* name;
  std::string text;
  Entries entries;
  bool musicOn;
  bool failureLogged;
  bool keptAside = false;  // damaged: moved to GameSettings.json.corrupt-<UTC time>
};

constexpr const char* kKeptName = "GameSettings.json.corrupt-20260101T000000Z";

class MainSettingsReadTest : public MainSettingsTest,
                             public ::testing::WithParamInterface<ReadCase> {};

TEST_P(MainSettingsReadTest, ReadsTheFileAsTheSettingsRulesSay) {
  const ReadCase& c = GetParam();
  WriteSettings(c.text);
  MainSettings::ConfigSetting()["Stale"] = "x";
  LogCapture log;
  MainSettings::readConfig();
  EXPECT_EQ(EntriesOf(MainSettings::ConfigSetting()), c.entries);
  EXPECT_EQ(MainSettings::MusicEnabled(), c.musicOn);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), c.failureLogged ? 1 : 0);
  EXPECT_EQ(log.Contains("Load Game Setting JSON File "), !c.failureLogged);
  EXPECT_FALSE(log.Contains("File not found")) << "the warning says what failed";
  for (const auto& line : log.lines()) {
    EXPECT_EQ(line.text.find_first_of("\n\r"), std::string::npos) << line.text;
  }
  const fs::path kept = File().parent_path() / kKeptName;
  if (c.keptAside) {
    EXPECT_EQ(ReadFile(kept), c.text) << "a damaged file is kept aside, never rewritten";
    EXPECT_FALSE(fs::exists(File()));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kKeptName));
  } else {
    EXPECT_EQ(ReadFile(File()), c.text) << "reading never rewrites an existing file";
    EXPECT_FALSE(fs::exists(kept));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Files, MainSettingsReadTest,
    ::testing::Values(
        ReadCase{"On", R"({"Music":"True"})", {{"Music", "True"}}, true, false},
        ReadCase{"Off", R"({"Music":"False"})", {{"Music", "False"}}, false, false},
        ReadCase{"LowerCaseTrueIsOff", R"({"Music":"true"})", {{"Music", "true"}}, false, false},
        ReadCase{"AnyOtherTextIsOff", R"({"Music":"Yes"})", {{"Music", "Yes"}}, false, false},
        ReadCase{"ExtraMembersAreKeptInOrder",
                 R"({"Zoo":"1","Music":"False","Art":"2"})",
                 {{"Zoo", "1"}, {"Music", "False"}, {"Art", "2"}},
                 false,
                 false},
        ReadCase{"SpacedOut", "{ \"Music\" : \"False\" }\n", {{"Music", "False"}}, false, false},
        ReadCase{"ByteOrderMark",
                 "\xEF\xBB\xBF{\"Music\":\"False\"}",
                 {{"Music", "False"}},
                 false,
                 false},
        ReadCase{"MissingMusicMeansOn", R"({"Other":"False"})", {{"Other", "False"}}, true, true},
        ReadCase{"EmptyObject", "{}", {}, true, true}, ReadCase{"EmptyText", "", {}, true, true},
        ReadCase{"JsonNull", "null", {}, true, true},
        ReadCase{"NotJson", "Music=False", {}, true, true, true},
        ReadCase{"CutShort", R"({"Music":"Fa)", {}, true, true, true},
        ReadCase{"NotAnObject", R"(["Music","False"])", {}, true, true, true},
        ReadCase{"ABoolIsNotAText", R"({"Music":false})", {}, true, true, true},
        ReadCase{"ANestedValueIsNotAText",
                 R"({"Music":"False","More":{"a":"b"}})",
                 {},
                 true,
                 true,
                 true},
        ReadCase{"RepeatedKey", R"({"Music":"False","Music":"True"})", {}, true, true, true},
        ReadCase{"TrailingText", R"({"Music":"False"} x)", {}, true, true, true},
        ReadCase{"NulThenText",
                 std::string("{\"Music\":\"False\"}\0{\"Music\":\"True\"}", 34),
                 {},
                 true,
                 true,
                 true},
        ReadCase{"HugeNumber", R"({"Music":1e999})", {}, true, true, true},
        ReadCase{"KeyForgingALogLine",
                 "{\"Music\":\"False\",\"x\\n[error] forged\":1}",
                 {},
                 true,
                 true,
                 true}),
    [](const ::testing::TestParamInfo<ReadCase>& info) { return std::string(info.param.name); });

TEST_F(MainSettingsTest, AMissingFileInAnExistingFolderKeepsTheMap) {
  fs::create_directories(File().parent_path());
  MainSettings::ConfigSetting()["Music"] = "False";
  LogCapture log;
  MainSettings::readConfig();
  EXPECT_EQ(EntriesOf(MainSettings::ConfigSetting()), (Entries{{"Music", "False"}}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "GameSettings.json"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No such file or directory"));
  EXPECT_FALSE(fs::exists(File())) << "only a missing folder makes reading write the file";
  EXPECT_EQ(FileNames(File().parent_path()), std::vector<std::string>{});
}

// A file that is there but cannot be read at all: the map stays as it was, the warning says
// why, and whatever is in the way is kept aside so the next save can write the file.
TEST_F(MainSettingsTest, AnUnreadableFileIsKeptAsideAndTheMapStays) {
  struct Case {
    const char* name;
    std::function<void()> make;
    const char* reason;
  } cases[] = {
      {"folder in place", [&] { fs::create_directories(File() / "inside"); }, "Is a directory"},
      {"oversize",
       [&] {
         WriteSettings("{\"Music\":\"False\",\"Pad\":\"" +
                       std::string(MainSettings::kMaxFileBytes, 'x') + "\"}");
       },
       "File too large"},
      {"read error",
       [&] {
         WriteSettings(R"({"Music":"False"})");
         auto files = std::make_shared<testing_support::FailingFileSystem>();
         files->FailStep("ReadText");
         engine::FileSystem::Install(files);
       },
       "Input/output error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(File().parent_path());
    c.make();
    MainSettings::ConfigSetting() = MainSettings::ConfigMap{{"Music", "False"}, {"Kept", "1"}};
    LogCapture log;
    MainSettings::readConfig();
    engine::FileSystem::Install(nullptr);
    EXPECT_EQ(EntriesOf(MainSettings::ConfigSetting()),
              (Entries{{"Music", "False"}, {"Kept", "1"}}));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.reason));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kKeptName));
    EXPECT_EQ(FileNames(File().parent_path()), std::vector<std::string>{kKeptName});
    MainSettings::saveConfig();
    EXPECT_EQ(ReadFile(File()), R"({"Music":"False","Kept":"1"})");
  }
}

TEST_F(MainSettingsTest, ManyMembersAreReadAndWrittenWholeAndInOrder) {
  std::string text = "{";
  for (int i = 0; i < 10000; ++i) {
    text += "\"k" + std::to_string(9999 - i) + "\":\"" + std::to_string(i) + "\",";
  }
  text += "\"Music\":\"False\"}";
  WriteSettings(text);
  MainSettings::readConfig();
  ASSERT_EQ(MainSettings::ConfigSetting().size(), 10001u);
  EXPECT_EQ(MainSettings::ConfigSetting().begin()->first, "k9999");
  EXPECT_FALSE(MainSettings::MusicEnabled());
  MainSettings::saveConfig();
  EXPECT_EQ(ReadFile(File()), text);
}

TEST_F(MainSettingsTest, ReadingRemovesWhatAKilledSaveLeftBehind) {
  WriteSettings(R"({"Music":"False"})");
  const fs::path leftover =
      File().parent_path() / "GameSettings.json.pending-0123456789abcdef0123456789abcdef";
  WriteFile(leftover, R"({"Music":"Tr)");
  fs::last_write_time(leftover, engine::AtomicFile::RunStart() - std::chrono::minutes(5));
  MainSettings::readConfig();
  EXPECT_EQ(FileNames(File().parent_path()), std::vector<std::string>{"GameSettings.json"});
  EXPECT_FALSE(MainSettings::MusicEnabled());
}

TEST_F(MainSettingsTest, SavingWritesCompactJsonAndKeepsExtraMembers) {
  WriteSettings("{\"Music\": \"True\",\n \"Zoo\": \"caf\xC3\xA9\"}");
  MainSettings::readConfig();
  MainSettings::ConfigSetting()["Music"] = "False";
  MainSettings::saveConfig();
  EXPECT_EQ(ReadFile(File()), "{\"Music\":\"False\",\"Zoo\":\"caf\xC3\xA9\"}");
  EXPECT_EQ(FileNames(File().parent_path()),
            (std::vector<std::string>{"GameSettings.json", "GameSettings.json.bak"}))
      << "written through the atomic writer: no pending file is left behind";
}

TEST_F(MainSettingsTest, AFailedWritePassesToTheCaller) {
  // A folder where the file belongs cannot be replaced by the new file.
  fs::create_directories(File());
  EXPECT_THROW(MainSettings::saveConfig(), engine::FileError);
  EXPECT_THROW(MainSettings::SetSharedMusic(false), engine::FileError);
  EXPECT_EQ(MainSettings::ConfigSetting()["Music"], "False") << "the setting still changed";
}

TEST_F(MainSettingsTest, ANewRuntimeStartsFromTheDefaultMap) {
  MainSettings::ConfigSetting()["Music"] = "False";
  MainSettings::ConfigSetting()["Other"] = "1";
  engine::ProcessState::ResetAll();
  EXPECT_EQ(EntriesOf(MainSettings::ConfigSetting()), (Entries{{"Music", "True"}}));
}

using SharedMusicTest = MusicFixture;

TEST_F(SharedMusicTest, WithNoActivePlayerOnlyTheStoredValueChanges) {
  MainSettings::SetSharedMusic(false);
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"False"})");
  EXPECT_EQ(MusicVolumeDb(), 0.0f) << "the player was never enabled";
  MainSettings::SetSharedMusic(true);
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"True"})");
  EXPECT_EQ(MusicVolumeDb(), 0.0f);
}

TEST_F(SharedMusicTest, SwitchesTheRunningMusicAtOnce) {
  StartMusic();
  ASSERT_EQ(MusicVolumeDb(), 20.0f);
  MainSettings::SetSharedMusic(false);
  EXPECT_EQ(MusicVolumeDb(), -80.0f);
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"False"})");
  test.Step();
  ASSERT_EQ(driver->sounding().size(), 1u);
  EXPECT_NEAR(driver->sounding()[0].gain, 0.1f * 1e-4f, 1e-9f);
  MainSettings::SetSharedMusic(true);
  test.Step();
  EXPECT_EQ(MusicVolumeDb(), 20.0f);
  EXPECT_FLOAT_EQ(driver->sounding()[0].gain, 1.0f) << "0.1 at +20 dB";
}

TEST_F(SharedMusicTest, AWriteFailureStillSwitchesTheMusic) {
  StartMusic();
  fs::remove(MainSettings::ConfigPath());
  fs::create_directories(MainSettings::ConfigPath());
  EXPECT_THROW(MainSettings::SetSharedMusic(false), engine::FileError);
  EXPECT_EQ(MusicVolumeDb(), -80.0f);
}

}  // namespace
