#include "engine/platform/atomic_file.h"

#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/platform/guid.h"

namespace engine {
namespace {

void WritePending(FileSystem& files, const std::filesystem::path& pending, std::string_view text) {
  FileHandle file = files.CreateNew(pending);
  files.WriteAll(file, text);
  files.Flush(file);
  files.Close(file);
}

void PutInPlace(FileSystem& files, const std::filesystem::path& pending,
                const std::filesystem::path& path, AtomicFile::Backup backup) {
  if (backup == AtomicFile::Backup::None) {
    files.Rename(pending, path);
    files.FlushFolder(FileSystem::FolderOf(path));
  } else if (files.Exists(path)) {
    std::filesystem::path backupPath = path;
    backupPath += ".bak";
    files.ReplaceWithBackup(pending, path, backupPath);
  } else {
    files.Move(pending, path);
  }
}

void RemoveLeftover(FileSystem& files, const std::filesystem::path& pending) {
  try {
    if (files.Exists(pending)) files.Remove(pending);
  } catch (const std::exception& error) {
    Log::Warning(std::string("Could not remove an unfinished save: ") + error.what());
  }
}

}  // namespace

void AtomicFile::Write(FileSystem& files, const std::filesystem::path& path, std::string_view text,
                       Backup backup) {
  files.CreateDirectories(path.parent_path());
  std::filesystem::path pending = path;
  pending += ".pending-" + NewGuid().ToHex32();
  std::exception_ptr failure;
  try {
    WritePending(files, pending, text);
    PutInPlace(files, pending, path, backup);
  } catch (...) {
    failure = std::current_exception();
  }
  RemoveLeftover(files, pending);
  if (failure) std::rethrow_exception(failure);
}

}  // namespace engine
