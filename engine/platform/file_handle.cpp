#include "engine/platform/file_handle.h"

#include <unistd.h>

#include <utility>

namespace engine {

FileHandle::FileHandle(int descriptor, std::filesystem::path path)
    : descriptor_(descriptor), path_(std::move(path)) {}

FileHandle::~FileHandle() {
  if (IsOpen()) ::close(descriptor_);
}

FileHandle::FileHandle(FileHandle&& other) noexcept
    : descriptor_(other.Release()), path_(std::move(other.path_)) {}

FileHandle& FileHandle::operator=(FileHandle&& other) noexcept {
  if (this != &other) {
    if (IsOpen()) ::close(descriptor_);
    descriptor_ = other.Release();
    path_ = std::move(other.path_);
  }
  return *this;
}

int FileHandle::Release() {
  return std::exchange(descriptor_, -1);
}

}  // namespace engine
