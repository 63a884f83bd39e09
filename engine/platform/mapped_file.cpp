#include "engine/platform/mapped_file.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {
namespace {

bool Fail(std::string* error, const std::filesystem::path& file, const std::string& why) {
  if (error) *error = "cannot read " + file.string() + ": " + why;
  return false;
}

}  // namespace

std::unique_ptr<MappedFile> MappedFile::Open(const std::filesystem::path& file,
                                             std::string* error) {
  int descriptor = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) {
    Fail(error, file, std::strerror(errno));
    return nullptr;
  }
  struct stat status {};
  void* data = MAP_FAILED;
  std::size_t size = 0;
  if (::fstat(descriptor, &status) != 0) {
    Fail(error, file, std::strerror(errno));
  } else if (!S_ISREG(status.st_mode) || status.st_size <= 0) {
    Fail(error, file, "not a file with content");
  } else if (static_cast<std::size_t>(status.st_size) > kLargestSize) {
    Fail(error, file, "larger than " + std::to_string(kLargestSize) + " bytes");
  } else {
    size = static_cast<std::size_t>(status.st_size);
    data = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
    if (data == MAP_FAILED) Fail(error, file, std::strerror(errno));
  }
  // The mapping outlives the descriptor.
  ::close(descriptor);
  if (data == MAP_FAILED) return nullptr;
  return std::unique_ptr<MappedFile>(new MappedFile(data, size));
}

MappedFile::~MappedFile() {
  ::munmap(data_, size_);
}

}  // namespace engine
