#include <malloc.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "main/game_host.h"
#include "main/launch_options.h"
#include "engine/core/log.h"
#include "engine/platform/data_folder.h"

namespace {

int Stopped(const std::string& reason) {
  engine::Log::Error("horlune stopped: " + reason);
  return 1;
}

// Whatever escapes the game is said plainly and ends it with an error code, not an abort.
int RunGameReportingFailures(const LaunchOptions& options) {
  try {
    return RunGame(options);
  } catch (const engine::NoDataFolderError& e) {
    return Stopped(std::string(e.what()) + "; choose one with --data-dir DIR");
  } catch (const std::exception& e) {
    return Stopped(e.what());
  }
}

}  // namespace

int main(int argc, char** argv) {
  // Pictures pass through memory as large, short-lived blocks. A fixed threshold gives each its
  // own mapping, handed back to the system when it is freed; glibc's moving threshold would keep
  // them in the heap for the rest of the run.
  mallopt(M_MMAP_THRESHOLD, 128 * 1024);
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
  return RunGameReportingFailures(options);
}
