#include "engine/backends/sdl/frame_log.h"

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <ostream>
#include <string>

#include "engine/core/log.h"

namespace engine {
namespace {

// Owns the file the log writes to.
class FileFrameLog final : public FrameLog {
 public:
  explicit FileFrameLog(std::unique_ptr<std::ofstream> file)
      : FrameLog(*file), file_(std::move(file)) {}

 private:
  std::unique_ptr<std::ofstream> file_;
};

}  // namespace

std::unique_ptr<FrameLog> FrameLog::FromEnvironment() {
  const char* path = std::getenv("HORLUNE_FRAME_LOG");
  if (!path || !*path) return nullptr;
  auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
  if (!*file) {
    Log::Warning(std::string("The frame log cannot be written to ") + path);
    return nullptr;
  }
  return std::make_unique<FileFrameLog>(std::move(file));
}

void FrameLog::Presented(std::chrono::system_clock::time_point wallClock,
                         Clock::duration frameTook, std::string_view scene) {
  using Millis = std::chrono::duration<double, std::milli>;
  // Flushed at once: the measuring script reads the file while the game runs and kills it.
  out_ << std::fixed << std::setprecision(3) << Millis(wallClock.time_since_epoch()).count() << ' '
       << Millis(frameTook).count() << ' ' << scene << std::endl;
}

}  // namespace engine
