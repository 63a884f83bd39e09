#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "engine/platform/prefs.h"
#include "support/failing_file_system.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using engine::Prefs;
using testing_support::ReadFile;
using testing_support::WriteFile;

class PrefsTest : public ::testing::Test {
 protected:
  PrefsTest() {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
  }
  ~PrefsTest() override { engine::ProcessState::ResetAll(); }

  // What a new start of the game would read.
  void Restart() {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
  }
  std::filesystem::path File() const { return temp.path() / "prefs.json"; }

  testing_support::TempFolder temp;
};

TEST_F(PrefsTest, ValuesKeepTheirTypeAcrossARestart) {
  Prefs::SetInt("Language", 3);
  Prefs::SetFloat("Volume", 2.0f);
  Prefs::SetFloat("Balance", 0.1f);
  Prefs::SetString("profileID", "abc");
  Prefs::SetString("Empty", "");
  Prefs::Save();
  EXPECT_EQ(ReadFile(File()),
            R"({"Balance":0.1,"Empty":"","Language":3,"Volume":2.0,"profileID":"abc"})");
  Restart();
  EXPECT_EQ(Prefs::GetInt("Language"), 3);
  EXPECT_EQ(Prefs::GetFloat("Volume"), 2.0f);
  EXPECT_EQ(Prefs::GetFloat("Balance"), 0.1f);
  EXPECT_EQ(Prefs::GetString("profileID"), "abc");
  EXPECT_TRUE(Prefs::HasKey("Empty"));
  // A value read as another type answers that type's default.
  EXPECT_EQ(Prefs::GetInt("Volume", -1), -1);
  EXPECT_EQ(Prefs::GetFloat("Language", -1.0f), -1.0f);
  EXPECT_EQ(Prefs::GetString("Language", "none"), "none");
}

TEST_F(PrefsTest, DefaultsForMissingKeys) {
  EXPECT_EQ(Prefs::GetInt("x"), 0);
  EXPECT_EQ(Prefs::GetInt("x", 7), 7);
  EXPECT_EQ(Prefs::GetFloat("x", 0.5f), 0.5f);
  EXPECT_EQ(Prefs::GetString("x"), "");
  EXPECT_FALSE(Prefs::HasKey("x"));
}

TEST_F(PrefsTest, DeletedKeysStayDeletedAfterSaving) {
  Prefs::SetInt("a", 1);
  Prefs::SetInt("b", 2);
  Prefs::DeleteKey("a");
  Prefs::SaveIfDirty();
  Restart();
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
  Prefs::DeleteAll();
  Prefs::SaveIfDirty();
  EXPECT_EQ(ReadFile(File()), "{}");
}

TEST_F(PrefsTest, SaveIfDirtyWritesOnlyAfterAChange) {
  Prefs::GetInt("a");
  Prefs::SaveIfDirty();
  EXPECT_FALSE(std::filesystem::exists(File()));
  Prefs::SetInt("a", 1);
  Prefs::SaveIfDirty();
  EXPECT_EQ(ReadFile(File()), R"({"a":1})");
  WriteFile(File(), R"({"a":5})");
  Prefs::SaveIfDirty();
  EXPECT_EQ(ReadFile(File()), R"({"a":5})");
}

TEST_F(PrefsTest, AResetDropsUnsavedValuesAndReadsTheNewFolder) {
  Prefs::SetInt("a", 1);
  testing_support::TempFolder other;
  WriteFile(other.path() / "prefs.json", R"({"b":2})");
  engine::ProcessState::ResetAll();
  engine::DataFolder::Set(other.path());
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_EQ(Prefs::GetInt("b"), 2);
}

bool HoldsControlCharacter(std::string_view text) {
  return std::any_of(text.begin(), text.end(),
                     [](char c) { return static_cast<unsigned char>(c) < 0x20; });
}

// Each damaged file is kept aside under its own name, the values start empty, the warning names
// the kept copy in one clean line, and the next save writes a sound file.
TEST_F(PrefsTest, ADamagedFileIsKeptAsideAndPrefsStartEmpty) {
  using namespace std::string_literals;
  const std::string oversize = R"({"a":")" + std::string(Prefs::kMaxFileBytes, 'x') + R"("})";
  const std::string cases[] = {
      "{\"a\":1",
      "",
      "[1,2]",
      R"({"a":true})",
      R"({"a":null})",
      R"({"a":[1]})",
      R"({"a":{"b":1}})",
      R"({"a":1,"a":2})",
      "{\"a\":1}\0{\"b\":2}"s,
      "{\"a\":\"x\0y\"}"s,
      "\xEF\xBB\xBF{\"a\":\"\xFF\"}",
      "{\"a\\n[error] forged\":true}",
      oversize,
  };
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Clocks::Install(clock);
  int copy = 1;
  for (const std::string& text : cases) {
    SCOPED_TRACE(testing::PrintToString(text.substr(0, 40)));
    Restart();
    WriteFile(File(), text);
    testing_support::LogCapture log;
    EXPECT_FALSE(Prefs::HasKey("a"));
    const std::string kept = "prefs.json.corrupt-20260101T000000Z" +
                             (copy++ == 1 ? std::string() : "-" + std::to_string(copy - 1));
    EXPECT_EQ(ReadFile(temp.path() / kept), text) << "a second damaged file keeps the first";
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, kept));
    for (const auto& line : log.lines())
      EXPECT_FALSE(HoldsControlCharacter(line.text)) << line.text;
    EXPECT_FALSE(std::filesystem::exists(File()));
    Prefs::SetInt("b", 2);
    Prefs::Save();
    EXPECT_EQ(ReadFile(File()), R"({"b":2})");
  }
  engine::Clocks::Install(nullptr);
}

TEST_F(PrefsTest, ANumberOutOfRangeDropsItsOwnKeyOnlyAndIsNeverReadAsAFloat) {
  const std::string cases[] = {
      "2147483648", "4294967296", "-2147483649", "18446744073709551615",
      "100000000000000000000", "-100000000000000000000", "1e300", "-1e300",
  };
  for (const std::string& number : cases) {
    SCOPED_TRACE(number);
    Restart();
    WriteFile(File(), R"({"Language":)" + number + R"(,"Music":"on","profileID":3,"Volume":0.5})");
    testing_support::LogCapture log;
    EXPECT_FALSE(Prefs::HasKey("Language"));
    EXPECT_EQ(Prefs::GetString("Music"), "on");
    EXPECT_EQ(Prefs::GetInt("profileID"), 3);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.5f);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "\"Language\""));
    EXPECT_TRUE(std::filesystem::exists(File())) << "the file is not set aside";
    Prefs::SetInt("b", 2);
    Prefs::Save();
    EXPECT_EQ(ReadFile(File()), R"({"Music":"on","Volume":0.5,"b":2,"profileID":3})");
  }
}

TEST_F(PrefsTest, SavingBeforeQuitWritesPendingChangesWholeAndNothingWhenNoneArePending) {
  Prefs::SetInt("a", 1);
  Prefs::Save();
  const auto written = std::filesystem::last_write_time(File());
  Prefs::SaveBeforeQuit();
  EXPECT_EQ(std::filesystem::last_write_time(File()), written) << "nothing was pending";
  Prefs::SetString("b", "two");
  Prefs::SaveBeforeQuit();
  EXPECT_EQ(ReadFile(File()), R"({"a":1,"b":"two"})");
  Restart();
  EXPECT_EQ(Prefs::GetString("b"), "two");
}

TEST_F(PrefsTest, AFolderInPlaceOfTheFileIsKeptAsideAndSavingWorksAgain) {
  std::filesystem::create_directories(File() / "inside");
  testing_support::LogCapture log;
  EXPECT_FALSE(Prefs::HasKey("a"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Is a directory"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "kept it as prefs.json.corrupt-"));
  Prefs::SetInt("a", 1);
  Prefs::Save();
  Restart();
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, AByteOrderMarkBeforeSoundJsonIsRead) {
  WriteFile(File(), "\xEF\xBB\xBF{\"a\":7}");
  EXPECT_EQ(Prefs::GetInt("a"), 7);
  EXPECT_EQ(testing_support::FileNames(temp.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(PrefsTest, ManyKeysAreReadAndWrittenWhole) {
  std::string text = "{";
  for (int i = 0; i < 10000; ++i) {
    text += (i ? ",\"" : "\"") + std::to_string(100000 + i) + "\":" + std::to_string(i);
  }
  text += "}";
  WriteFile(File(), text);
  EXPECT_EQ(Prefs::GetInt("100000"), 0);
  EXPECT_EQ(Prefs::GetInt("109999"), 9999);
  Prefs::SetInt("100000", -1);
  Prefs::Save();
  Restart();
  EXPECT_EQ(Prefs::GetInt("100000"), -1);
  EXPECT_EQ(Prefs::GetInt("105000"), 5000);
  EXPECT_EQ(ReadFile(File()).size(), text.size() + 1);
}

// A disk that refuses every write: the game does not write and flush a new pending file every
// frame. It tries again after a change, or after a wait that doubles each time.
TEST_F(PrefsTest, AFailingSaveBacksOffInsteadOfTryingEveryFrame) {
  auto clock = std::make_shared<engine::ManualClock>();
  engine::Clocks::Install(clock);
  auto files = std::make_shared<testing_support::FailingFileSystem>();
  engine::FileSystem::Install(files);
  WriteFile(temp.path() / "not-a-folder", "x");
  engine::DataFolder::Set(temp.path() / "not-a-folder");
  auto attempts = [&] {
    return std::count(files->Calls().begin(), files->Calls().end(), "CreateDirectories");
  };
  auto frames = [&](double seconds) {
    for (double t = 0; t < seconds; t += 1.0 / 60) {
      clock->Advance(1.0 / 60);
      Prefs::SaveIfDirty();
    }
  };
  testing_support::LogCapture log;
  Prefs::SetInt("a", 1);
  frames(0.9);
  EXPECT_EQ(attempts(), 1);
  frames(0.2);
  EXPECT_EQ(attempts(), 2) << "again after a second";
  frames(1.8);
  EXPECT_EQ(attempts(), 2) << "then after two seconds";
  frames(0.3);
  EXPECT_EQ(attempts(), 3);
  Prefs::SetInt("a", 2);
  frames(1.0 / 60);
  EXPECT_EQ(attempts(), 4) << "a change is tried at the end of its frame";
  frames(50.0);
  EXPECT_EQ(attempts(), 6) << "after waits of 8 s and 16 s; the next one is 32 s";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);

  std::filesystem::remove(temp.path() / "not-a-folder");
  frames(60.0);
  EXPECT_EQ(ReadFile(temp.path() / "not-a-folder" / "prefs.json"), R"({"a":2})");
  EXPECT_EQ(Prefs::GetInt("a"), 2);
  engine::Clocks::Install(nullptr);
}

TEST_F(PrefsTest, AFailedSaveKeepsTheChangesAndWarnsOnce) {
  WriteFile(temp.path() / "not-a-folder", "x");
  engine::DataFolder::Set(temp.path() / "not-a-folder");
  Prefs::SetInt("a", 1);
  EXPECT_THROW(Prefs::Save(), engine::FileError);
  testing_support::LogCapture log;
  Prefs::SaveIfDirty();
  Prefs::SaveIfDirty();
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
  EXPECT_EQ(Prefs::GetInt("a"), 1);
}

TEST_F(PrefsTest, NonFiniteFloatsAreRefused) {
  testing_support::LogCapture log;
  Prefs::SetFloat("v", 1.0f);
  Prefs::SetFloat("v", std::numeric_limits<float>::infinity());
  EXPECT_EQ(Prefs::GetFloat("v"), 1.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "non-finite"));
  EXPECT_NO_THROW(Prefs::Save());
}

}  // namespace
