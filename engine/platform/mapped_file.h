#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace engine {

// A file's bytes mapped read-only: pages are read as they are touched and shared with the
// system's file cache, so a large file (a system font of 20 MB) costs only what is used of it.
class MappedFile {
 public:
  // Null with `error` set when the file cannot be opened or mapped, is empty, or is larger than
  // kLargestSize.
  static std::unique_ptr<MappedFile> Open(const std::filesystem::path& file, std::string* error);
  ~MappedFile();
  MappedFile(const MappedFile&) = delete;
  MappedFile& operator=(const MappedFile&) = delete;

  const char* data() const { return static_cast<const char*>(data_); }
  std::size_t size() const { return size_; }

  // SDL reads memory through an int length.
  static constexpr std::size_t kLargestSize = 1u << 30;

 private:
  MappedFile(void* data, std::size_t size) : data_(data), size_(size) {}

  void* data_;
  std::size_t size_;
};

}  // namespace engine
