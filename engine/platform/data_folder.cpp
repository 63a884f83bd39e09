#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/core/process_local.h"

namespace engine {
namespace {

std::optional<std::filesystem::path>& Chosen() {
  static ProcessLocal<std::optional<std::filesystem::path>> folder;
  return *folder;
}

std::filesystem::path HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return home;
  if (const passwd* entry = ::getpwuid(::getuid()); entry != nullptr && entry->pw_dir != nullptr) {
    return entry->pw_dir;
  }
  throw NoDataFolderError(
      "no data folder: neither XDG_DATA_HOME nor HOME is set and the account has no home folder");
}

std::filesystem::path DefaultFolder() {
  // A relative XDG_DATA_HOME is invalid by the XDG rules and is ignored.
  if (const char* data = std::getenv("XDG_DATA_HOME"); data != nullptr && data[0] == '/') {
    return std::filesystem::path(data) / "horlune";
  }
  return HomeFolder() / ".local" / "share" / "horlune";
}

}  // namespace

std::filesystem::path DataFolder::Path() {
  return Chosen() ? *Chosen() : DefaultFolder();
}

void DataFolder::Set(std::filesystem::path folder) {
  Chosen() = std::move(folder);
}

}  // namespace engine
