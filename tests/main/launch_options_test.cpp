#include <gtest/gtest.h>

#include <stdexcept>

#include "main/launch_options.h"

namespace {

TEST(LaunchOptionsTest, ReadsEveryFlag) {
  LaunchOptions options =
      ParseLaunchOptions({"--data-dir", "/tmp/d", "--window", "800x600", "--headless", "--frames",
                          "120", "--screenshot", "shot.png"});
  EXPECT_EQ(options.dataDir->string(), "/tmp/d");
  EXPECT_EQ(options.windowWidth, 800);
  EXPECT_EQ(options.windowHeight, 600);
  EXPECT_TRUE(options.headless);
  EXPECT_EQ(options.frames, 120);
  EXPECT_EQ(options.screenshot->string(), "shot.png");
}

TEST(LaunchOptionsTest, RefusesWhatItCannotUse) {
  const std::vector<std::vector<std::string>> bad = {
      {"--frames", "10"},               // needs --headless
      {"--headless", "--frames", "0"},  // not positive
      {"--headless", "--frames", "1x"},
      {"--window", "800"},
      {"--window", "800x-1"},
      {"--data-dir"},
      {"--fullscreen"},
  };
  for (const auto& arguments : bad) {
    EXPECT_THROW(ParseLaunchOptions(arguments), std::invalid_argument) << arguments.front();
  }
}

}  // namespace
