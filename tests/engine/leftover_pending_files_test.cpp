#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_system.h"
#include "engine/platform/prefs.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

namespace fs = std::filesystem;
using engine::AtomicFile;
using testing_support::FileNames;
using testing_support::WriteFile;

constexpr const char* kHex = "0123456789abcdef0123456789abcdef";

class LeftoverPendingFilesTest : public ::testing::Test {
 protected:
  LeftoverPendingFilesTest() {
    engine::ProcessState::ResetAll();
    engine::DataFolder::Set(temp.path());
  }
  ~LeftoverPendingFilesTest() override { engine::ProcessState::ResetAll(); }

  // A file last written this long before (or, negative, after) the start of the run.
  fs::path Written(const std::string& name, std::chrono::seconds beforeStart,
                   std::string_view text = R"({"a":1})") {
    fs::path file = temp.path() / name;
    WriteFile(file, text);
    fs::last_write_time(file, AtomicFile::RunStart() - beforeStart);
    return file;
  }

  testing_support::TempFolder temp;
};

TEST_F(LeftoverPendingFilesTest, OnlyPendingFilesOfTheTargetFromEarlierRunsGo) {
  using std::chrono::hours;
  Written("prefs.json", hours(1));
  Written(std::string("prefs.json.pending-") + kHex, hours(1));
  Written(std::string("prefs.json.pending-") + "fedcba9876543210fedcba9876543210", hours(30));
  Written(std::string("prefs.json.pending-") + kHex + "0", hours(1));
  Written("prefs.json.pending-0123", hours(1));
  Written(std::string("prefs.json.pending-") + "0123456789ABCDEF0123456789ABCDEF", hours(1));
  Written(std::string("other.json.pending-") + kHex, hours(1));
  Written(std::string("Xprefs.json.pending-") + kHex, hours(1));
  // Another copy of the game may be writing this one right now.
  Written(std::string("prefs.json.pending-") + "11111111111111111111111111111111", hours(-1));
  testing_support::LogCapture log;
  AtomicFile::RemoveLeftovers(engine::FileSystem::Default(), temp.path() / "prefs.json");
  EXPECT_EQ(FileNames(temp.path()), (std::vector<std::string>{
                                        std::string("Xprefs.json.pending-") + kHex,
                                        std::string("other.json.pending-") + kHex,
                                        "prefs.json",
                                        "prefs.json.pending-0123",
                                        "prefs.json.pending-0123456789ABCDEF0123456789ABCDEF",
                                        std::string("prefs.json.pending-") + kHex + "0",
                                        "prefs.json.pending-11111111111111111111111111111111",
                                    }));
  EXPECT_EQ(log.Count(engine::LogLevel::Info), 2);
}

TEST_F(LeftoverPendingFilesTest, TheFirstReadOfThePrefsClearsWhatAKilledSaveLeft) {
  Written("prefs.json", std::chrono::hours(1));
  Written(std::string("prefs.json.pending-") + kHex, std::chrono::hours(1));
  EXPECT_EQ(engine::Prefs::GetInt("a"), 1);
  EXPECT_EQ(FileNames(temp.path()), std::vector<std::string>{"prefs.json"});
}

TEST_F(LeftoverPendingFilesTest, AMissingFolderIsNothingToClear) {
  EXPECT_NO_THROW(AtomicFile::RemoveLeftovers(engine::FileSystem::Default(),
                                              temp.path() / "none" / "prefs.json"));
}

}  // namespace
