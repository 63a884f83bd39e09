#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

// What the command line asked for.
struct LaunchOptions {
  std::optional<std::filesystem::path> dataDir;
  int windowWidth = 1600;
  int windowHeight = 900;
  bool headless = false;
  int frames = 0;  // headless only; 0 runs until the game quits
  std::optional<std::filesystem::path> screenshot;
  bool showHelp = false;
};

// Parses the flags; throws std::invalid_argument with a message for the user on a bad one.
LaunchOptions ParseLaunchOptions(const std::vector<std::string>& arguments);
std::string LaunchUsage();
