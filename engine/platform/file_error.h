#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

namespace engine {

// A failed file operation: what was tried, on which path, and the system's reason.
class FileError : public std::runtime_error {
 public:
  FileError(std::string_view operation, const std::filesystem::path& path, int errorNumber);

  const std::filesystem::path& Path() const { return path_; }
  int ErrorNumber() const { return errorNumber_; }

 private:
  std::filesystem::path path_;
  int errorNumber_;
};

}  // namespace engine
