#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <unistd.h>

#include "engine/backends/sdl/frame_log.h"
#include "support/log_capture.h"

namespace {

using engine::FrameLog;
using namespace std::chrono_literals;

TEST(FrameLogTest, EachPresentIsOneLineOfWallClockFrameCostAndScene) {
  std::ostringstream out;
  FrameLog log(out);
  log.Presented(std::chrono::system_clock::time_point(1'700'000'000'123'456us), 16'250us, "Lobby");
  log.Presented(std::chrono::system_clock::time_point(1'700'000'000'140'000us), 3ms,
                "SetTheTime");
  EXPECT_EQ(out.str(),
            "1700000000123.456 16.250 Lobby\n"
            "1700000000140.000 3.000 SetTheTime\n");
}

class FrameLogEnvironmentTest : public ::testing::Test {
 protected:
  void TearDown() override { unsetenv("HORLUNE_FRAME_LOG"); }
};

TEST_F(FrameLogEnvironmentTest, OffUnlessAskedFor) {
  unsetenv("HORLUNE_FRAME_LOG");
  EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
  setenv("HORLUNE_FRAME_LOG", "", 1);
  EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
}

TEST_F(FrameLogEnvironmentTest, WritesTheNamedFileAsFramesArePresented) {
  auto path = std::filesystem::temp_directory_path() /
              ("frame_log_test_" + std::to_string(::getpid()) + ".txt");
  setenv("HORLUNE_FRAME_LOG", path.c_str(), 1);
  auto log = FrameLog::FromEnvironment();
  ASSERT_NE(log, nullptr);
  log->Presented(std::chrono::system_clock::time_point(2s), 1ms, "SplashScreen");
  // Read while the log is still open: the measuring script reads it from a running game.
  std::ifstream in(path);
  std::string line;
  std::getline(in, line);
  EXPECT_EQ(line, "2000.000 1.000 SplashScreen");
  log.reset();
  std::filesystem::remove(path);
}

TEST_F(FrameLogEnvironmentTest, AFileThatCannotBeWrittenWarnsAndLogsNothing) {
  testing_support::LogCapture logs;
  setenv("HORLUNE_FRAME_LOG", "/nonexistent-folder/frames.txt", 1);
  EXPECT_EQ(FrameLog::FromEnvironment(), nullptr);
  EXPECT_TRUE(logs.Contains(engine::LogLevel::Warning, "frame log"));
}

}  // namespace
