#include "engine/platform/data_folder.h"

#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <stdexcept>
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
  throw std::runtime_error("No home folder: set HOME or XDG_DATA_HOME");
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
