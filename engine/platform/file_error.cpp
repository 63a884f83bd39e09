#include "engine/platform/file_error.h"

#include <system_error>

namespace engine {
namespace {

std::string Describe(std::string_view operation, const std::filesystem::path& path,
                     int errorNumber) {
  return std::string(operation) + " failed for '" + path.string() +
         "': " + std::system_category().message(errorNumber);
}

}  // namespace

FileError::FileError(std::string_view operation, const std::filesystem::path& path, int errorNumber)
    : std::runtime_error(Describe(operation, path, errorNumber)),
      path_(path),
      errorNumber_(errorNumber) {}

}  // namespace engine
