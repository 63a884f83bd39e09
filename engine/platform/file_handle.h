#pragma once

#include <filesystem>

namespace engine {

// An open file descriptor that is closed when the handle goes away. FileSystem::Close closes it
// with its result checked; the destructor only cleans up after a failure.
class FileHandle {
 public:
  FileHandle() = default;
  FileHandle(int descriptor, std::filesystem::path path);
  ~FileHandle();

  FileHandle(FileHandle&& other) noexcept;
  FileHandle& operator=(FileHandle&& other) noexcept;
  FileHandle(const FileHandle&) = delete;
  FileHandle& operator=(const FileHandle&) = delete;

  bool IsOpen() const { return descriptor_ >= 0; }
  int Descriptor() const { return descriptor_; }
  const std::filesystem::path& Path() const { return path_; }

  // Gives the descriptor to the caller, who then has to close it.
  int Release();

 private:
  int descriptor_ = -1;
  std::filesystem::path path_;
};

}  // namespace engine
