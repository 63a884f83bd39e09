#include "engine/platform/guid.h"

#include <sys/random.h>

#include <cerrno>
#include <system_error>

namespace engine {
namespace {

constexpr char kHexDigits[] = "0123456789abcdef";

void AppendHex(std::string& out, std::uint8_t byte) {
  out += kHexDigits[byte >> 4];
  out += kHexDigits[byte & 0x0F];
}

}  // namespace

std::string Guid::ToHyphenated() const {
  std::string text;
  text.reserve(36);
  for (std::size_t i = 0; i < bytes_.size(); ++i) {
    if (i == 4 || i == 6 || i == 8 || i == 10) text += '-';
    AppendHex(text, bytes_[i]);
  }
  return text;
}

std::string Guid::ToHex32() const {
  std::string text;
  text.reserve(32);
  for (std::uint8_t byte : bytes_) AppendHex(text, byte);
  return text;
}

Guid NewGuid() {
  // Straight from the kernel's generator, with no generator state in the process, so a forked
  // process cannot repeat its parent's GUIDs (pending file names depend on that).
  std::array<std::uint8_t, 16> bytes{};
  std::size_t filled = 0;
  while (filled < bytes.size()) {
    ssize_t got = ::getrandom(bytes.data() + filled, bytes.size() - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      throw std::system_error(errno, std::system_category(), "getrandom");
    }
    filled += static_cast<std::size_t>(got);
  }
  bytes[6] = static_cast<std::uint8_t>((bytes[6] & 0x0F) | 0x40);
  bytes[8] = static_cast<std::uint8_t>((bytes[8] & 0x3F) | 0x80);
  return Guid(bytes);
}

}  // namespace engine
