#pragma once

#include <filesystem>
#include <string_view>

#include "engine/platform/atomic_file.h"
#include "engine/platform/file_system.h"

// The one way our save files are written: never half a file, whatever happens.
class SaveFile {
 public:
  // Makes the folder of path, then replaces its content with text through a pending file
  // (path + ".pending-" + 32 hex digits); the previous content is kept as path + ".bak".
  // Throws engine::FileError; path then still holds a complete text and no pending file is left.
  // Flush::None only where waiting for the disk costs more than a power cut soon after would:
  // the file is still never half written.
  static void AtomicWrite(const std::filesystem::path& path, std::string_view text,
                          engine::AtomicFile::Flush flush = engine::AtomicFile::Flush::ToStorage);
  static void AtomicWrite(engine::FileSystem& files, const std::filesystem::path& path,
                          std::string_view text,
                          engine::AtomicFile::Flush flush = engine::AtomicFile::Flush::ToStorage);
};
