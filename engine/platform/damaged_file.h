#pragma once

#include <filesystem>
#include <string>

#include "engine/platform/file_system.h"

namespace engine {

// A save file we cannot use is never overwritten: it is moved beside itself as
// <name>.corrupt-<UTC time, e.g. 20261226T071500Z>, with -2, -3, ... added when that name is
// taken, so neither a later save nor a second damaged file replaces it.
class DamagedFile {
 public:
  // Returns the new path; throws FileError when the file cannot be moved.
  static std::filesystem::path KeepAside(FileSystem& files, const std::filesystem::path& file);
  // KeepAside for a warning: "kept it as <new name>", or why the file could not be moved.
  // Never throws.
  static std::string KeepAsideForLog(FileSystem& files, const std::filesystem::path& file);
};

}  // namespace engine
