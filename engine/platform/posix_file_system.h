#pragma once

#include "engine/platform/file_system.h"

namespace engine {

// FileSystem over the POSIX calls of this machine.
class PosixFileSystem final : public FileSystem {
 public:
  void CreateDirectories(const Path& folder) override;
  FileHandle CreateNew(const Path& file) override;
  void WriteAll(FileHandle& file, std::string_view bytes) override;
  void Flush(FileHandle& file) override;
  void Close(FileHandle& file) override;
  void Link(const Path& existing, const Path& newName) override;
  void Rename(const Path& from, const Path& to) override;
  void RenameNoReplace(const Path& from, const Path& to) override;
  void FlushFolder(const Path& folder) override;
  bool Exists(const Path& path) override;
  bool Remove(const Path& file) override;
  std::string ReadText(const Path& file, std::size_t maxBytes) override;
  FileHandle OpenToRead(const Path& file) override;
  std::size_t Read(FileHandle& file, std::span<char> into) override;
};

}  // namespace engine
