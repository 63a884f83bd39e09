#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support {

// Plain file helpers for checking what the code under test left on disk.
std::string ReadFile(const std::filesystem::path& file);
void WriteFile(const std::filesystem::path& file, std::string_view text);
// Names in a folder (not paths), sorted.
std::vector<std::string> FileNames(const std::filesystem::path& folder);

}  // namespace testing_support
