#pragma once

#include <filesystem>

namespace engine {

// The game's persistent data folder: $XDG_DATA_HOME/horlune, else ~/.local/share/horlune.
// The --data-dir flag and tests set another one; a process-state reset brings the default back.
class DataFolder {
 public:
  static std::filesystem::path Path();
  static void Set(std::filesystem::path folder);
};

}  // namespace engine
