#include "engine/platform/posix_file_system.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <system_error>

#include "engine/platform/file_error.h"

namespace engine {
namespace {

// Child profiles and preferences are nobody else's business.
constexpr mode_t kNewFileMode = 0600;

template <typename Call>
auto RetryOnInterrupt(Call call) {
  for (;;) {
    auto result = call();
    if (result >= 0 || errno != EINTR) return result;
  }
}

int OpenOrThrow(const FileSystem::Path& path, int flags, std::string_view operation) {
  int descriptor =
      RetryOnInterrupt([&] { return ::open(path.c_str(), flags | O_CLOEXEC, kNewFileMode); });
  if (descriptor < 0) throw FileError(operation, path, errno);
  return descriptor;
}

// Opens a file to read and tells what it is; a folder fails with EISDIR.
FileHandle OpenToReadOrThrow(const FileSystem::Path& file, struct stat& info) {
  FileHandle handle(OpenOrThrow(file, O_RDONLY, "open for reading"), file);
  if (::fstat(handle.Descriptor(), &info) != 0) throw FileError("look up", file, errno);
  if (S_ISDIR(info.st_mode)) throw FileError("read", file, EISDIR);
  return handle;
}

}  // namespace

void PosixFileSystem::CreateDirectories(const Path& folder) {
  if (folder.empty()) return;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error) throw FileError("create folder", folder, error.value());
}

FileHandle PosixFileSystem::CreateNew(const Path& file) {
  return FileHandle(OpenOrThrow(file, O_CREAT | O_EXCL | O_WRONLY, "create new file"), file);
}

void PosixFileSystem::WriteAll(FileHandle& file, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t written =
        RetryOnInterrupt([&] { return ::write(file.Descriptor(), bytes.data(), bytes.size()); });
    if (written < 0) throw FileError("write", file.Path(), errno);
    if (written == 0) throw FileError("write", file.Path(), ENOSPC);
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

void PosixFileSystem::Flush(FileHandle& file) {
  if (RetryOnInterrupt([&] { return ::fsync(file.Descriptor()); }) != 0) {
    throw FileError("flush to storage", file.Path(), errno);
  }
}

void PosixFileSystem::Close(FileHandle& file) {
  // A descriptor is gone after close even when it reports EINTR, so no retry here.
  if (::close(file.Release()) != 0) throw FileError("close", file.Path(), errno);
}

void PosixFileSystem::Link(const Path& existing, const Path& newName) {
  if (::link(existing.c_str(), newName.c_str()) != 0) throw FileError("link", newName, errno);
}

void PosixFileSystem::Rename(const Path& from, const Path& to) {
  if (::rename(from.c_str(), to.c_str()) != 0) throw FileError("rename", to, errno);
}

void PosixFileSystem::RenameNoReplace(const Path& from, const Path& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return;
  if (errno != EINVAL && errno != ENOSYS) throw FileError("move", to, errno);
  // Some file systems cannot rename without replacing; a link refuses an existing name too.
  Link(from, to);
  if (::unlink(from.c_str()) != 0) throw FileError("remove after move", from, errno);
}

void PosixFileSystem::FlushFolder(const Path& folder) {
  int descriptor = OpenOrThrow(folder, O_RDONLY | O_DIRECTORY, "open folder");
  FileHandle handle(descriptor, folder);
  if (RetryOnInterrupt([&] { return ::fsync(descriptor); }) != 0) {
    throw FileError("flush folder", folder, errno);
  }
  Close(handle);
}

bool PosixFileSystem::Exists(const Path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) == 0) return true;
  if (errno == ENOENT || errno == ENOTDIR) return false;
  throw FileError("look up", path, errno);
}

bool PosixFileSystem::Remove(const Path& file) {
  if (::unlink(file.c_str()) == 0) return true;
  if (errno == ENOENT) return false;
  throw FileError("remove", file, errno);
}

std::string PosixFileSystem::ReadText(const Path& file, std::size_t maxBytes) {
  struct stat info {};
  FileHandle handle = OpenToReadOrThrow(file, info);
  // The size is only a hint (the file may grow while it is read); the loop enforces the limit.
  if (info.st_size > 0 && static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
    throw FileError("read", file, EFBIG);
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max<off_t>(info.st_size, 0)));
  char buffer[16384];
  for (;;) {
    ssize_t count =
        RetryOnInterrupt([&] { return ::read(handle.Descriptor(), buffer, sizeof buffer); });
    if (count < 0) throw FileError("read", file, errno);
    if (count == 0) break;
    if (static_cast<std::size_t>(count) > maxBytes - text.size()) {
      throw FileError("read", file, EFBIG);
    }
    text.append(buffer, static_cast<std::size_t>(count));
  }
  Close(handle);
  return text;
}

FileHandle PosixFileSystem::OpenToRead(const Path& file) {
  struct stat info {};
  return OpenToReadOrThrow(file, info);
}

std::size_t PosixFileSystem::Read(FileHandle& file, std::span<char> into) {
  std::size_t filled = 0;
  while (filled < into.size()) {
    ssize_t count = RetryOnInterrupt(
        [&] { return ::read(file.Descriptor(), into.data() + filled, into.size() - filled); });
    if (count < 0) throw FileError("read", file.Path(), errno);
    if (count == 0) break;
    filled += static_cast<std::size_t>(count);
  }
  return filled;
}

}  // namespace engine
