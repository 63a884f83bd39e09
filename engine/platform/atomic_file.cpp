#include "engine/platform/atomic_file.h"

#include <algorithm>
#include <exception>
#include <string>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/platform/guid.h"

namespace engine {
namespace {

constexpr std::string_view kPendingMark = ".pending-";
constexpr std::size_t kPendingDigits = 32;

std::filesystem::file_time_type& StartOfRun() {
  static ProcessLocal<std::filesystem::file_time_type> start(
      [] { return std::filesystem::file_time_type::clock::now(); });
  return *start;
}

bool IsPendingNameOf(const std::string& name, const std::string& target) {
  if (name.size() != target.size() + kPendingMark.size() + kPendingDigits) return false;
  if (!name.starts_with(target) || name.compare(target.size(), kPendingMark.size(), kPendingMark)) {
    return false;
  }
  return std::all_of(name.end() - kPendingDigits, name.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); });
}

void RemoveIfOlder(FileSystem& files, const std::filesystem::directory_entry& entry,
                   std::filesystem::file_time_type startedAt) {
  std::error_code error;
  std::filesystem::file_time_type written = entry.last_write_time(error);
  if (error || written >= startedAt) return;
  try {
    if (files.Remove(entry.path())) {
      Log::Info("Removed an unfinished save of an earlier run: " + LogSafe(entry.path().string()));
    }
  } catch (const std::exception& failure) {
    Log::Warning("Could not remove an unfinished save of an earlier run: " +
                 LogSafe(failure.what()));
  }
}

void WritePending(FileSystem& files, const std::filesystem::path& pending, std::string_view text,
                  AtomicFile::Flush flush) {
  FileHandle file = files.CreateNew(pending);
  files.WriteAll(file, text);
  if (flush == AtomicFile::Flush::ToStorage) files.Flush(file);
  files.Close(file);
}

void PutInPlace(FileSystem& files, const std::filesystem::path& pending,
                const std::filesystem::path& path, AtomicFile::Backup backup,
                AtomicFile::Flush flush) {
  const FileSystem::Durable durable =
      flush == AtomicFile::Flush::ToStorage ? FileSystem::Durable::Yes : FileSystem::Durable::No;
  if (backup == AtomicFile::Backup::None) {
    files.Rename(pending, path);
    if (durable == FileSystem::Durable::Yes) files.FlushFolder(FileSystem::FolderOf(path));
  } else if (files.Exists(path)) {
    std::filesystem::path backupPath = path;
    backupPath += ".bak";
    files.ReplaceWithBackup(pending, path, backupPath, durable);
  } else {
    files.Move(pending, path, durable);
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
                       Backup backup, Flush flush) {
  files.CreateDirectories(path.parent_path());
  std::filesystem::path pending = path;
  pending += std::string(kPendingMark) + NewGuid().ToHex32();
  std::exception_ptr failure;
  try {
    WritePending(files, pending, text, flush);
    PutInPlace(files, pending, path, backup, flush);
  } catch (...) {
    failure = std::current_exception();
  }
  RemoveLeftover(files, pending);
  if (failure) std::rethrow_exception(failure);
}

std::filesystem::file_time_type AtomicFile::RunStart() {
  return StartOfRun();
}

void AtomicFile::RemoveLeftovers(FileSystem& files, const std::filesystem::path& path,
                                 std::filesystem::file_time_type startedAt) {
  const std::string target = path.filename().string();
  std::error_code error;
  for (std::filesystem::directory_iterator entries(FileSystem::FolderOf(path), error), end;
       !error && entries != end; entries.increment(error)) {
    if (IsPendingNameOf(entries->path().filename().string(), target)) {
      RemoveIfOlder(files, *entries, startedAt);
    }
  }
}

}  // namespace engine
