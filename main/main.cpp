#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/game_host.h"
#include "main/launch_options.h"

int main(int argc, char** argv) {
  LaunchOptions options;
  try {
    options = ParseLaunchOptions(std::vector<std::string>(argv + 1, argv + argc));
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "horlune: %s\n%s", e.what(), LaunchUsage().c_str());
    return 1;
  }
  if (options.showHelp) {
    std::printf("%s", LaunchUsage().c_str());
    return 0;
  }
  return RunGame(options);
}
