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

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsSpace(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}

std::string_view Stripped(std::string_view text) {
  while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
  return text;
}

// Exactly 32 hex digits into bytes.
std::optional<Guid> FromDigits(std::string_view digits) {
  if (digits.size() != 32) return std::nullopt;
  std::array<std::uint8_t, 16> bytes{};
  for (std::size_t i = 0; i < 16; ++i) {
    int high = HexValue(digits[2 * i]);
    int low = HexValue(digits[2 * i + 1]);
    if (high < 0 || low < 0) return std::nullopt;
    bytes[i] = static_cast<std::uint8_t>(high * 16 + low);
  }
  return Guid(bytes);
}

std::optional<Guid> FromHyphenated(std::string_view text) {
  if (text.size() != 36) return std::nullopt;
  std::string digits;
  for (std::size_t i = 0; i < text.size(); ++i) {
    bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash != (text[i] == '-')) return std::nullopt;
    if (!dash) digits += text[i];
  }
  return FromDigits(digits);
}

// "{0x" 8 digits ",0x" 4 ",0x" 4 ",{" then eight "0x" 2-digit fields "}}"; fields are written
// at full width, as the formatter does.
std::optional<Guid> FromHexFields(std::string_view text) {
  std::string digits;
  auto take = [&](std::string_view prefix, std::size_t width) {
    if (!text.starts_with(prefix) || text.size() < prefix.size() + width) return false;
    digits += text.substr(prefix.size(), width);
    text.remove_prefix(prefix.size() + width);
    return true;
  };
  if (!take("{0x", 8) || !take(",0x", 4) || !take(",0x", 4) || !take(",{0x", 2))
    return std::nullopt;
  for (int i = 0; i < 7; ++i)
    if (!take(",0x", 2)) return std::nullopt;
  if (text != "}}") return std::nullopt;
  return FromDigits(digits);
}

}  // namespace

std::optional<Guid> Guid::Parse(std::string_view text) {
  text = Stripped(text);
  if (text.size() == 32) return FromDigits(text);
  if (text.size() == 36) return FromHyphenated(text);
  if (text.size() == 38 &&
      ((text.front() == '{' && text.back() == '}') || (text.front() == '(' && text.back() == ')')))
    return FromHyphenated(text.substr(1, 36));
  return FromHexFields(text);
}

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
