#pragma once

#include <filesystem>
#include <string_view>

#include "engine/platform/file_system.h"

// The one way our save files are written: never half a file, whatever happens.
class SaveFile {
 public:
  // Makes the folder of path, then replaces its content with text through a pending file
  // (path + ".pending-" + 32 hex digits); the previous content is kept as path + ".bak".
  // Throws engine::FileError; path then still holds a complete text and no pending file is left.
  static void AtomicWrite(const std::filesystem::path& path, std::string_view text);
  static void AtomicWrite(engine::FileSystem& files, const std::filesystem::path& path,
                          std::string_view text);
};
