#pragma once

#include <filesystem>
#include <string_view>

#include "engine/platform/file_system.h"

namespace engine {

// Replaces a file's whole content so that, whatever happens (a crash, a full disk), the file
// holds either its old or its new complete content.
class AtomicFile {
 public:
  enum class Backup {
    Keep,  // the previous content stays as path + ".bak"
    None,
  };
  enum class Flush {
    ToStorage,  // survives a power cut: anything a player would lose
    None,       // a power cut may lose or tear it, but a reader never sees a half-written file:
                // caches that check what they read
  };

  // Makes the folder, writes text to path + ".pending-" + 32 hex digits (a new file, flushed to
  // storage unless told otherwise), then puts it in place of path. The pending file is removed on
  // any failure, and the failure is raised.
  static void Write(FileSystem& files, const std::filesystem::path& path, std::string_view text,
                    Backup backup, Flush flush = Flush::ToStorage);

  // Removes the pending files of writes to path that were cut short (a killed process leaves
  // them, each with a copy of a save in it) when they were last written before startedAt.
  // Logs each removal; a failure is logged, never raised.
  static void RemoveLeftovers(FileSystem& files, const std::filesystem::path& path,
                              std::filesystem::file_time_type startedAt = RunStart());
  // When this run began (a new runtime counts as a new run): a pending file from before then
  // belongs to no write of ours that is still going on.
  static std::filesystem::file_time_type RunStart();
};

}  // namespace engine
