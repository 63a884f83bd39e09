#include "engine/platform/owner_only_folder.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "engine/platform/file_error.h"

namespace engine {
namespace {

constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;

struct stat FactsOf(const FileHandle& handle) {
  struct stat facts {};
  if (::fstat(handle.Descriptor(), &facts) != 0) throw FileError("fstat", handle.Path(), errno);
  return facts;
}

// Owner-only is put right, never refused: a file another tool widened still holds what it holds.
void Restrict(const FileHandle& handle, const struct stat& facts, mode_t mode) {
  if ((facts.st_mode & 07777) == mode) return;
  if (::fchmod(handle.Descriptor(), mode) != 0) throw FileError("fchmod", handle.Path(), errno);
}

}  // namespace

std::optional<OwnerOnlyFolder> OwnerOnlyFolder::Open(const std::filesystem::path& folder) {
  const int descriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
  if (descriptor < 0) {
    if (errno == ENOENT) return std::nullopt;
    // ELOOP for a link, ENOTDIR for a file in the folder's place.
    throw FileError("open folder", folder, errno);
  }
  FileHandle handle(descriptor, folder);
  const struct stat facts = FactsOf(handle);
  Restrict(handle, facts, kOwnerOnlyFolder);
  return OwnerOnlyFolder(std::move(handle));
}

OwnerOnlyFolder OwnerOnlyFolder::OpenOrCreate(const std::filesystem::path& folder) {
  std::error_code ignored;
  // A parent that cannot be made shows up as the folder failing to open.
  std::filesystem::create_directories(folder.parent_path(), ignored);
  if (::mkdir(folder.c_str(), kOwnerOnlyFolder) != 0 && errno != EEXIST)
    throw FileError("mkdir", folder, errno);
  std::optional<OwnerOnlyFolder> opened = Open(folder);
  if (!opened) throw FileError("open folder", folder, ENOENT);
  return std::move(*opened);
}

std::filesystem::path OwnerOnlyFolder::PathOf(const std::string& name) const {
  return folder_.Path() / name;
}

std::optional<FileHandle> OwnerOnlyFolder::OpenRegular(const std::string& name) const {
  // Non-blocking, so that a fifo in the file's place does not hang the open.
  const int descriptor = ::openat(folder_.Descriptor(), name.c_str(),
                                  O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
  if (descriptor < 0) {
    if (errno == ENOENT) return std::nullopt;
    throw FileError("open", PathOf(name), errno);
  }
  FileHandle handle(descriptor, PathOf(name));
  const struct stat facts = FactsOf(handle);
  if (!S_ISREG(facts.st_mode)) throw FileError("open", handle.Path(), EINVAL);
  // A second name would let a change of mode reach a file elsewhere.
  if (facts.st_nlink != 1) throw FileError("open", handle.Path(), EMLINK);
  return handle;
}

std::optional<std::string> OwnerOnlyFolder::ReadFile(const std::string& name,
                                                     std::size_t maxBytes) const {
  std::optional<FileHandle> file = OpenRegular(name);
  if (!file) return std::nullopt;
  const struct stat facts = FactsOf(*file);
  Restrict(*file, facts, kOwnerOnlyFile);
  if (facts.st_size < 0 || static_cast<std::size_t>(facts.st_size) > maxBytes)
    throw FileError("read", file->Path(), EFBIG);
  std::string text;
  char buffer[4096];
  for (;;) {
    const ssize_t got = ::read(file->Descriptor(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) throw FileError("read", file->Path(), errno);
    if (got == 0) return text;
    text.append(buffer, static_cast<std::size_t>(got));
    // The file may have grown since it was measured.
    if (text.size() > maxBytes) throw FileError("read", file->Path(), EFBIG);
  }
}

void OwnerOnlyFolder::CheckReplaceable(const std::string& name) const {
  OpenRegular(name);
}

void OwnerOnlyFolder::RestrictFile(const std::string& name) const {
  std::optional<FileHandle> file = OpenRegular(name);
  if (!file) throw FileError("open", PathOf(name), ENOENT);
  Restrict(*file, FactsOf(*file), kOwnerOnlyFile);
}

void OwnerOnlyFolder::RemoveFile(const std::string& name) const {
  if (!OpenRegular(name)) return;
  if (::unlinkat(folder_.Descriptor(), name.c_str(), 0) != 0 && errno != ENOENT)
    throw FileError("unlink", PathOf(name), errno);
}

}  // namespace engine
