#include "engine/platform/damaged_file.h"

#include <ctime>
#include <exception>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/log_text.h"

namespace engine {
namespace {

std::string UtcStamp() {
  std::time_t seconds = std::chrono::system_clock::to_time_t(Clocks::Current().UtcNow());
  std::tm utc{};
  gmtime_r(&seconds, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%dT%H%M%SZ", &utc);
  return text;
}

}  // namespace

std::filesystem::path DamagedFile::KeepAside(FileSystem& files, const std::filesystem::path& file) {
  const std::filesystem::path folder = FileSystem::FolderOf(file);
  const std::string stem = file.filename().string() + ".corrupt-" + UtcStamp();
  std::filesystem::path kept = folder / stem;
  for (int copy = 2; files.Exists(kept); ++copy) {
    kept = folder / (stem + "-" + std::to_string(copy));
  }
  files.Move(file, kept);
  return kept;
}

std::string DamagedFile::KeepAsideForLog(FileSystem& files, const std::filesystem::path& file) {
  try {
    return "kept it as " + LogSafe(KeepAside(files, file).filename().string());
  } catch (const std::exception& error) {
    return "it could not be set aside: " + LogSafe(error.what());
  }
}

}  // namespace engine
