#pragma once

#include <filesystem>

namespace testing_support {

// A fresh folder under the system's temp folder, removed with everything in it at the end.
class TempFolder {
 public:
  TempFolder();
  // Under base instead of the system's temp folder.
  explicit TempFolder(const std::filesystem::path& base);
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
};

}  // namespace testing_support
