#pragma once

#include <filesystem>
#include <stdexcept>

namespace engine {

// Neither the environment nor the account says where a home folder is, so there is no default
// data folder; the program has to be told one.
class NoDataFolderError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The game's persistent data folder: $XDG_DATA_HOME/horlune, else ~/.local/share/horlune.
// The --data-dir flag and tests set another one; a process-state reset brings the default back.
class DataFolder {
 public:
  // Throws NoDataFolderError when no folder is set and there is no default.
  static std::filesystem::path Path();
  static void Set(std::filesystem::path folder);
};

}  // namespace engine
