#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>

#include "engine/platform/file_handle.h"

namespace engine {

// A folder of ours, and the files in it, opened without following links: a link, a folder or a
// device planted in place of either is refused (FileError) and left as it is, so putting our
// permissions right can never change another file's. Owner-only modes are set on the open
// descriptors.
class OwnerOnlyFolder {
 public:
  // None when nothing has the folder's name; FileError for anything but a real folder.
  static std::optional<OwnerOnlyFolder> Open(const std::filesystem::path& folder);
  // Makes the folder (owner-only) when it is missing, then opens it.
  static OwnerOnlyFolder OpenOrCreate(const std::filesystem::path& folder);

  // The whole content of the regular file `name` (made owner-only first), at most maxBytes; none
  // when there is no such file.
  std::optional<std::string> ReadFile(const std::string& name, std::size_t maxBytes) const;
  // Throws unless `name` is a regular file of one link or absent.
  void CheckReplaceable(const std::string& name) const;
  // Makes the regular file `name` owner-only; FileError when it is not one.
  void RestrictFile(const std::string& name) const;
  // Removes the regular file `name`; nothing when absent, FileError for anything else.
  void RemoveFile(const std::string& name) const;

 private:
  explicit OwnerOnlyFolder(FileHandle folder) : folder_(std::move(folder)) {}

  // None when absent; a link, a folder or a device throws.
  std::optional<FileHandle> OpenRegular(const std::string& name) const;
  std::filesystem::path PathOf(const std::string& name) const;

  FileHandle folder_;
};

}  // namespace engine
