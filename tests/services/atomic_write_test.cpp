#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "engine/json/strict_reader.h"
#include "engine/platform/file_error.h"
#include "services/player/save_file.h"
#include "support/failing_file_system.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::FileNames;
using testing_support::ReadFile;
using testing_support::WriteFile;

class AtomicWriteTest : public ::testing::Test {
 protected:
  std::filesystem::path Target() const { return temp.path() / "Player" / "PlayerProfile.json"; }
  std::filesystem::path Backup() const { return temp.path() / "Player" / "PlayerProfile.json.bak"; }
  std::vector<std::string> Names() const { return FileNames(temp.path() / "Player"); }

  testing_support::TempFolder temp;
};

TEST_F(AtomicWriteTest, MakesTheFolderAndKeepsThePreviousContentAsBackup) {
  SaveFile::AtomicWrite(Target(), "first");
  EXPECT_EQ(ReadFile(Target()), "first");
  EXPECT_EQ(Names(), std::vector<std::string>{"PlayerProfile.json"});
  SaveFile::AtomicWrite(Target(), "second");
  EXPECT_EQ(ReadFile(Backup()), "first");
  SaveFile::AtomicWrite(Target(), "third");
  EXPECT_EQ(ReadFile(Target()), "third");
  EXPECT_EQ(ReadFile(Backup()), "second");
  EXPECT_EQ(Names(), (std::vector<std::string>{"PlayerProfile.json", "PlayerProfile.json.bak"}));
}

TEST_F(AtomicWriteTest, AFolderThatCannotBeMadeStopsEverythingElse) {
  WriteFile(temp.path() / "Player", "a file in the way");
  testing_support::FailingFileSystem files;
  EXPECT_THROW(SaveFile::AtomicWrite(files, Target(), "x"), engine::FileError);
  EXPECT_EQ(files.Calls(), std::vector<std::string>{"CreateDirectories"});
}

// Fails each step of a write in turn. Until the new text is renamed over the target, the target
// keeps its old text; nothing but the target and its backup is ever left behind.
TEST_F(AtomicWriteTest, AFailureAtAnyStepLeavesACompleteTarget) {
  auto prepare = [&] {
    std::filesystem::remove_all(Target().parent_path());
    WriteFile(Target(), "old");
  };
  prepare();
  testing_support::FailingFileSystem recorder;
  SaveFile::AtomicWrite(recorder, Target(), "new");
  const std::vector<std::string> steps = recorder.Calls();
  const auto placed = std::find(steps.rbegin(), steps.rend(), "Rename").base() - steps.begin();

  for (int failing = 1; failing <= static_cast<int>(steps.size()); ++failing) {
    prepare();
    testing_support::FailingFileSystem files;
    files.FailCall(failing);
    testing_support::LogCapture log;
    bool raised = false;
    try {
      SaveFile::AtomicWrite(files, Target(), "new");
    } catch (const engine::FileError&) {
      raised = true;
    }
    SCOPED_TRACE("failing step " + std::to_string(failing) + " " + steps[failing - 1]);
    // The last step only looks for a leftover pending file after a successful write.
    EXPECT_EQ(raised, failing != static_cast<int>(steps.size()));
    EXPECT_EQ(ReadFile(Target()), failing > placed ? "new" : "old");
    for (const std::string& name : Names()) {
      EXPECT_TRUE(name == "PlayerProfile.json" || name == "PlayerProfile.json.bak") << name;
    }
    if (failing > placed) {
      EXPECT_EQ(ReadFile(Backup()), "old");
    }
  }
}

TEST_F(AtomicWriteTest, AFailureAtAnyStepOfAFirstWriteLeavesNoTarget) {
  std::filesystem::path target = Target();
  auto prepare = [&] { std::filesystem::remove_all(target.parent_path()); };
  prepare();
  testing_support::FailingFileSystem recorder;
  SaveFile::AtomicWrite(recorder, target, "new");
  const std::vector<std::string> steps = recorder.Calls();
  for (int failing = 1; failing < static_cast<int>(steps.size()); ++failing) {
    prepare();
    testing_support::FailingFileSystem files;
    files.FailCall(failing);
    const std::string& step = steps[failing - 1];
    SCOPED_TRACE("failing step " + std::to_string(failing) + " " + step);
    EXPECT_THROW(SaveFile::AtomicWrite(files, target, "new"), engine::FileError);
    bool placed = step == "FlushFolder";
    EXPECT_EQ(std::filesystem::exists(target), placed);
    if (std::filesystem::exists(target.parent_path())) {
      EXPECT_EQ(FileNames(target.parent_path()).size(), placed ? 1u : 0u);
    }
  }
}

std::vector<std::string> CrashTexts() {
  std::vector<std::string> texts;
  for (int i = 0; i < 3; ++i) {
    std::string filler(40000 * (i + 1), static_cast<char>('a' + i));
    texts.push_back(R"({"version":)" + std::to_string(i) + R"(,"filler":")" + filler + "\"}");
  }
  return texts;
}

[[noreturn]] void WriteForever(const std::filesystem::path& target,
                               const std::vector<std::string>& texts) {
  for (std::size_t i = 0;; ++i) {
    try {
      SaveFile::AtomicWrite(target, texts[i % texts.size()]);
    } catch (...) {
      _exit(3);
    }
  }
}

TEST_F(AtomicWriteTest, AProcessKilledWhileWritingLeavesACompleteText) {
  const std::vector<std::string> texts = CrashTexts();
  SaveFile::AtomicWrite(Target(), texts[0]);
  std::mt19937 random(20261226);
  std::uniform_int_distribution<int> pauseMicroseconds(0, 4000);
  for (int round = 0; round < 40; ++round) {
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) WriteForever(Target(), texts);
    usleep(static_cast<useconds_t>(pauseMicroseconds(random)));
    ASSERT_EQ(kill(child, SIGKILL), 0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the writer stopped by itself, status " << status;

    std::string content = ReadFile(Target());
    ASSERT_NO_THROW(engine::json::ParseStrict(content)) << "round " << round;
    ASSERT_NE(std::find(texts.begin(), texts.end(), content), texts.end()) << "round " << round;
    if (std::filesystem::exists(Backup())) {
      std::string backup = ReadFile(Backup());
      ASSERT_NE(std::find(texts.begin(), texts.end(), backup), texts.end()) << "round " << round;
    }
  }
}

}  // namespace
