/*
 * Checks that a link is handed to an external opener program and that the program's fate becomes
 * the answer. Script writes a small shell script into a temporary folder, Open starts it as the
 * opener, and Finish steps frames until the task is complete. An opener that ends within the grace
 * is judged by how it ended; one that outlives the grace counts as having taken the link.
 */
#include "engine/platform/desktop_link_opener.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/platform/app_info.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/step_until.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

namespace fs = std::filesystem;

// Stand-ins for xdg-open, written as small scripts.
class DesktopLinkOpenerTest : public ::testing::Test {
 protected:
  std::string Script(const std::string& name, const std::string& body) {
    const fs::path path = folder.path() / name;
    // The stream is a temporary, so the file is closed at the end of this statement. A script
    // still open for writing could fail to start as a busy file.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  engine::Task<bool> Open(const std::string& program, const std::string& url) {
    // The opener object is destroyed when this returns, so the task has to carry on without it.
    return engine::DesktopLinkOpener({.program = program, .graceSeconds = 3.0})(url);
  }

  bool Finish(const engine::Task<bool>& task) {
    return testing_support::StepUntil(test, [&] { return task.IsCompleted(); });
  }

  // An ended child keeps its /proc entry as a zombie until its parent waits for it, so a missing
  // entry means it was reaped.
  static bool Reaped(const std::string& pid) { return !fs::exists("/proc/" + pid); }

  testing_support::TempFolder folder;
  testing_support::TestRuntime test;
};

TEST_F(DesktopLinkOpenerTest, TheOpenersEndDecidesTheAnswer) {
  struct Case {
    std::string body;
    bool opened;
    std::string logged;
  };
  const Case cases[] = {
      {.body = "exit 0", .opened = true, .logged = ""},
      {.body = "exit 3", .opened = false, .logged = "exited with status 3"},
      {.body = "kill -9 $$", .opened = false, .logged = "ended by signal 9"},
  };
  for (const Case& c : cases) {
    testing_support::LogCapture log;
    const engine::Task<bool> task = Open(Script("opener", c.body), "https://example.org/");
    EXPECT_FALSE(task.IsCompleted()) << "the answer never comes inside the call";
    ASSERT_TRUE(Finish(task)) << c.body;
    EXPECT_EQ(task.Result(), c.opened) << c.body;
    if (c.logged.empty()) {
      EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << c.body;
    } else {
      EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, c.logged)) << c.body;
    }
  }
}

TEST_F(DesktopLinkOpenerTest, AMissingOpenerFailsAtOnceWithItsName) {
  testing_support::LogCapture log;
  const engine::Task<bool> task = Open("horlune-no-such-opener", "https://example.org/");
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_FALSE(task.Result());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "horlune-no-such-opener was not found"));
}

TEST_F(DesktopLinkOpenerTest, TheLinkIsOneArgumentAndNoShellReadsIt) {
  const fs::path written = folder.path() / "argument";
  const fs::path planted = folder.path() / "planted";
  // The script writes its argument count and first argument, so "1|" and the unchanged link prove
  // that nothing was split or expanded. Had a shell read the link, the touch inside it would have
  // created the planted file.
  const std::string opener =
      Script("opener", "printf '%s|%s' \"$#\" \"$1\" > '" + written.string() + "'");
  const std::string url = "https://example.org/?a=1&b=$(touch " + planted.string() + ");x `id`";
  const engine::Task<bool> task = Open(opener, url);
  ASSERT_TRUE(Finish(task));
  EXPECT_TRUE(task.Result());
  EXPECT_EQ(testing_support::ReadFile(written), "1|" + url);
  EXPECT_FALSE(fs::exists(planted));
}

TEST_F(DesktopLinkOpenerTest, AnOpenerStillRunningAfterTheGraceHasTakenTheLinkAndIsReapedLater) {
  const fs::path pidFile = folder.path() / "pid";
  // The pid is written under another name and then moved, so the file never appears half written.
  // The exec keeps the shell's pid for sleep, so the pid read here is that of the opener itself.
  const std::string opener =
      Script("browser", "echo $$ > '" + pidFile.string() + ".tmp'; mv '" + pidFile.string() +
                            ".tmp' '" + pidFile.string() + "'; exec sleep 60");
  const engine::Task<bool> task = Open(opener, "https://example.org/");
  ASSERT_TRUE(testing_support::StepUntil(test, [&] { return fs::exists(pidFile); }));
  std::string pid = testing_support::ReadFile(pidFile);
  // Drops the newline from echo, which would otherwise end up in the /proc path.
  pid.erase(pid.find_last_not_of("\n") + 1);
  test.StepSeconds(2.9f);
  EXPECT_FALSE(task.IsCompleted()) << "still inside the grace";
  test.StepSeconds(0.2f);
  ASSERT_TRUE(task.IsCompleted());
  EXPECT_TRUE(task.Result());

  // Capturing starts after the answer, so the count covers just the opener's later end by signal.
  testing_support::LogCapture log;
  ASSERT_EQ(::kill(std::stoi(pid), SIGTERM), 0);
  EXPECT_TRUE(testing_support::StepUntil(test, [&] { return Reaped(pid); }))
      << "an ended opener is not left as a zombie";
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 0) << "a browser's own end is no failure";
}

}  // namespace
