#include "support/failing_file_system.h"

#include <signal.h>

#include <algorithm>
#include <cerrno>

#include "engine/platform/file_error.h"

namespace testing_support {

FailingFileSystem::FailingFileSystem(engine::FileSystem& inner) : inner_(inner) {}

void FailingFileSystem::FailCall(int n) {
  failCall_ = n;
}

void FailingFileSystem::FailStep(std::string step, int occurrence) {
  failStep_ = std::move(step);
  failOccurrence_ = occurrence;
}

void FailingFileSystem::KillAtCall(int n) {
  killCall_ = n;
}

bool FailingFileSystem::Record(const std::string& step) {
  calls_.push_back(step);
  if (static_cast<int>(calls_.size()) == killCall_) ::raise(SIGKILL);
  if (static_cast<int>(calls_.size()) == failCall_) return true;
  return step == failStep_ && std::count(calls_.begin(), calls_.end(), step) == failOccurrence_;
}

void FailingFileSystem::Step(const std::string& step, const Path& path) {
  if (Record(step)) throw engine::FileError("injected " + step, path, EIO);
}

void FailingFileSystem::CreateDirectories(const Path& folder) {
  Step("CreateDirectories", folder);
  inner_.CreateDirectories(folder);
}

engine::FileHandle FailingFileSystem::CreateNew(const Path& file) {
  Step("CreateNew", file);
  return inner_.CreateNew(file);
}

void FailingFileSystem::WriteAll(engine::FileHandle& file, std::string_view bytes) {
  if (static_cast<int>(calls_.size()) + 1 == killCall_) {
    inner_.WriteAll(file, bytes.substr(0, bytes.size() / 2));
  }
  if (Record("WriteAll")) {
    inner_.WriteAll(file, bytes.substr(0, bytes.size() / 2));
    throw engine::FileError("injected WriteAll", file.Path(), EIO);
  }
  inner_.WriteAll(file, bytes);
}

void FailingFileSystem::Flush(engine::FileHandle& file) {
  Step("Flush", file.Path());
  inner_.Flush(file);
}

void FailingFileSystem::Close(engine::FileHandle& file) {
  Step("Close", file.Path());
  inner_.Close(file);
}

void FailingFileSystem::Link(const Path& existing, const Path& newName) {
  Step("Link", newName);
  inner_.Link(existing, newName);
}

void FailingFileSystem::Rename(const Path& from, const Path& to) {
  Step("Rename", to);
  inner_.Rename(from, to);
}

void FailingFileSystem::RenameNoReplace(const Path& from, const Path& to) {
  Step("RenameNoReplace", to);
  inner_.RenameNoReplace(from, to);
}

void FailingFileSystem::FlushFolder(const Path& folder) {
  Step("FlushFolder", folder);
  inner_.FlushFolder(folder);
}

bool FailingFileSystem::Exists(const Path& path) {
  Step("Exists", path);
  return inner_.Exists(path);
}

bool FailingFileSystem::Remove(const Path& file) {
  Step("Remove", file);
  return inner_.Remove(file);
}

std::string FailingFileSystem::ReadText(const Path& file, std::size_t maxBytes) {
  Step("ReadText", file);
  return inner_.ReadText(file, maxBytes);
}

engine::FileHandle FailingFileSystem::OpenToRead(const Path& file) {
  Step("OpenToRead", file);
  return inner_.OpenToRead(file);
}

std::size_t FailingFileSystem::Read(engine::FileHandle& file, std::span<char> into) {
  Step("Read", file.Path());
  return inner_.Read(file, into);
}

}  // namespace testing_support
