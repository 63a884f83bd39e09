/*
 * Stores the collection record and the icons as files in one folder. Reads pass through ReadFile
 * and writes through WriteFile, which both check the folder first. A record read back is parsed,
 * checked for age and validated again before it is returned, while an icon comes back as raw bytes
 * for the caller to judge.
 */
#include "membership/collection/membership_collection_cache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <system_error>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/file_system.h"
#include "membership/collection/membership_collection_policy.h"

namespace fs = std::filesystem;

namespace {

void Note(const std::string& what) {
  engine::Log::Info("[Collection] " + engine::LogSafe(what));
}

// Closes the file on each way out of ReadFile. It cannot be copied, since two owners would close
// the same descriptor twice; a negative value from a failed open is left alone.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

MembershipCollectionCache::MembershipCollectionCache(fs::path folder, bool android)
    : folder_(std::move(folder)), android_(android) {}

// The two platforms have separate records, so one does not overwrite the other in a shared folder.
// Icon names carry no platform.
fs::path MembershipCollectionCache::RecordPath() const {
  return folder_ / (android_ ? "collection.android.json" : "collection.json");
}

std::optional<MembershipAppCollection> MembershipCollectionCache::ReadCollection(
    std::int64_t nowUnixSeconds) const {
  const std::optional<std::string> text = ReadFile(RecordPath(), kRecordBytes);
  if (!text) return std::nullopt;
  CachedCollection record;
  try {
    record = engine::json::ReadRecord<CachedCollection>(engine::json::ParseStrict(*text, 8));
  } catch (const engine::json::JsonError& error) {
    Note(std::string("cached collection ignored: ") + error.what());
    return std::nullopt;
  }
  // Compared without subtracting, so no stored number can overflow the arithmetic.
  const bool recent =
      record.savedAt <= nowUnixSeconds && record.savedAt >= nowUnixSeconds - kMaxAgeSeconds;
  // Both ends of the age range count: at a time of 10000000, a savedAt from 7408000 to 10000000 is
  // recent, and 10000001 is from the future.
  if (!recent || !MembershipCollectionPolicy::Valid(record.collection)) {
    Note("cached collection ignored: too old, from the future or not valid");
    return std::nullopt;
  }
  return record.collection;
}

void MembershipCollectionCache::WriteCollection(const MembershipAppCollection& collection,
                                                std::int64_t nowUnixSeconds) const {
  const CachedCollection record{.savedAt = nowUnixSeconds, .collection = collection};
  WriteFile(RecordPath(), engine::json::WriteRecord(record).dump());
}

std::optional<std::string> MembershipCollectionCache::ReadIcon(std::string_view digest) const {
  // The digest becomes a file name, so nothing but its own shape may reach a path.
  if (!MembershipCollectionPolicy::IsIconDigest(digest)) return std::nullopt;
  return ReadFile(folder_ / (std::string(digest) + ".png"),
                  MembershipCollectionPolicy::kMaxPngBytes);
}

void MembershipCollectionCache::WriteIcon(std::string_view digest, std::string_view bytes) const {
  if (!MembershipCollectionPolicy::IsIconDigest(digest)) return;
  WriteFile(folder_ / (std::string(digest) + ".png"), bytes);
}

// A file's stem is its name without ".png", which is the digest that keep holds. An empty set
// removes the folder's PNG files; the JSON records stay because of their extension.
void MembershipCollectionCache::Prune(const std::set<std::string>& keep) const {
  if (!FolderUsable()) return;
  std::error_code error;
  // Gathered first and removed afterwards, because it is unspecified whether a directory iterator
  // notices files deleted during its walk.
  std::vector<fs::path> dropped;
  for (fs::directory_iterator it(folder_, error), end; !error && it != end; it.increment(error)) {
    const fs::path& file = it->path();
    if (file.extension() == ".png" && !keep.contains(file.stem().string())) dropped.push_back(file);
  }
  for (const fs::path& file : dropped) {
    std::error_code removeError;
    // A false result without an error means the file was already gone, which needs no note.
    if (!fs::remove(file, removeError) && removeError) {
      Note("could not remove an old icon: " + removeError.message());
    }
  }
}

std::optional<std::string> MembershipCollectionCache::ReadFile(const fs::path& file,
                                                               std::size_t cap) const {
  // The empty path needs its own test: FolderUsable takes it for a missing folder, and file names
  // joined to it would point into the working directory.
  if (folder_.empty() || !FolderUsable()) return std::nullopt;
  // No links followed, and a fifo in the file's place never makes the read wait.
  Descriptor fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) {
    // A missing file is the ordinary cache miss and is not logged.
    if (errno != ENOENT) Note(file.filename().string() + " not read: " + std::strerror(errno));
    return std::nullopt;
  }
  struct stat info {};
  // Asked of the open descriptor and not of the path, so the file checked is the very one read,
  // even if the name is replaced meanwhile.
  if (::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode) ||
      static_cast<std::uintmax_t>(info.st_size) > cap) {
    Note(file.filename().string() + " not read: not a regular file of its size");
    return std::nullopt;
  }
  std::string bytes;
  char buffer[16384];
  for (;;) {
    const ssize_t count = ::read(fd.get(), buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count < 0) {
      Note(file.filename().string() + " not read: " + std::strerror(errno));
      return std::nullopt;
    }
    if (count == 0) return bytes;
    // The file can grow after fstat, so the cap is applied again to each block. For a record the
    // cap is 20480: with 16384 bytes held, 4096 more fit and 4097 are refused. The subtraction
    // cannot wrap, as bytes never exceeds cap.
    if (static_cast<std::size_t>(count) > cap - bytes.size()) {
      Note(file.filename().string() + " not read: it grew past its size");
      return std::nullopt;
    }
    bytes.append(buffer, static_cast<std::size_t>(count));
  }
}

void MembershipCollectionCache::WriteFile(const fs::path& file, std::string_view bytes) const {
  if (folder_.empty()) return;
  if (!FolderUsable()) {
    Note("the cache folder is not a folder of its own; kept in memory only");
    return;
  }
  try {
    // The error code covers only the status query; remove_all may throw, and the handler below
    // turns that into a note. A link is not followed here, so the folder it points to is not
    // emptied.
    std::error_code error;
    // A folder in the file's place would refuse the rename; it holds nothing of ours.
    if (fs::symlink_status(file, error).type() == fs::file_type::directory) fs::remove_all(file);
    engine::AtomicFile::Write(engine::FileSystem::Default(), file, bytes,
                              engine::AtomicFile::Backup::None, engine::AtomicFile::Flush::None);
  } catch (const std::exception& error) {
    Note(file.filename().string() + " not written: " + error.what());
  }
}

// The status is that of the path itself, so a link to a folder is refused. A folder that does not
// exist yet is usable, and a failed query is not.
bool MembershipCollectionCache::FolderUsable() const {
  std::error_code error;
  const fs::file_type type = fs::symlink_status(folder_, error).type();
  return type == fs::file_type::directory || type == fs::file_type::not_found;
}
