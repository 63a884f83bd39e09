#include "engine/platform/file_system.h"

#include <exception>

#include "engine/core/log.h"
#include "engine/core/process_local.h"
#include "engine/platform/posix_file_system.h"

namespace engine {
namespace {

std::shared_ptr<FileSystem>& Installed() {
  static ProcessLocal<std::shared_ptr<FileSystem>> files;
  return *files;
}

}  // namespace

FileSystem& FileSystem::Default() {
  if (Installed()) return *Installed();
  static PosixFileSystem system;
  return system;
}

void FileSystem::Install(std::shared_ptr<FileSystem> files) {
  Installed() = std::move(files);
}

FileSystem::Path FileSystem::FolderOf(const Path& path) {
  Path folder = path.parent_path();
  return folder.empty() ? Path(".") : folder;
}

void FileSystem::ReplaceWithBackup(const Path& replacement, const Path& target, const Path& backup,
                                   Durable durable) {
  // The backup is made under a staging name first, because linking cannot replace an older
  // backup; a staging file left by an interrupted replace is cleared first.
  Path staging = backup;
  staging += ".tmp";
  Remove(staging);
  Link(target, staging);
  try {
    Rename(staging, backup);
  } catch (const std::exception&) {
    try {
      Remove(staging);
    } catch (const std::exception& cleanup) {
      Log::Warning(std::string("Could not remove the staging backup: ") + cleanup.what());
    }
    throw;
  }
  Rename(replacement, target);
  if (durable == Durable::Yes) FlushFolder(FolderOf(target));
}

void FileSystem::Move(const Path& from, const Path& to, Durable durable) {
  RenameNoReplace(from, to);
  if (durable == Durable::Yes) FlushFolder(FolderOf(to));
}

}  // namespace engine
