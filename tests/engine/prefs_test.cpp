#include <gtest/gtest.h>

#include <limits>

#include "engine/core/process_state.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_error.h"
#include "engine/platform/prefs.h"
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

TEST_F(PrefsTest, ACorruptFileIsKeptAsideAndPrefsStartEmpty) {
  const char* cases[] = {
      "{\"a\":1",
      "[1,2]",
      R"({"a":true})",
      R"({"a":null})",
      R"({"a":4294967296})",
      R"({"a":1e300})",
      R"({"a":1,"a":2})",
  };
  for (const char* text : cases) {
    Restart();
    WriteFile(File(), text);
    testing_support::LogCapture log;
    EXPECT_FALSE(Prefs::HasKey("a")) << text;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "prefs.json.corrupt")) << text;
    EXPECT_EQ(ReadFile(temp.path() / "prefs.json.corrupt"), text);
    EXPECT_FALSE(std::filesystem::exists(File())) << text;
  }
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
