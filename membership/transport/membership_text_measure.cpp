#include "membership/transport/membership_text_measure.h"

namespace MembershipTextMeasure {

bool IsWhiteSpace(char32_t c) {
  return (c >= 0x09 && c <= 0x0D) || c == 0x20 || c == 0x85 || c == 0xA0 || c == 0x1680 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
         c == 0x3000;
}

char32_t NextCodePoint(std::string_view text, std::size_t& at) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(at);
  std::size_t length = lead < 0x80           ? 1
                       : (lead >> 5) == 0x6  ? 2
                       : (lead >> 4) == 0xE  ? 3
                       : (lead >> 3) == 0x1E ? 4
                                             : 0;
  if (length <= 1 || at + length > text.size()) {
    ++at;
    return lead;
  }
  char32_t code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if ((byte(at + i) & 0xC0) != 0x80) {
      ++at;
      return lead;
    }
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  at += length;
  return code;
}

std::size_t Utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) units += NextCodePoint(text, at) > 0xFFFF ? 2 : 1;
  return units;
}

bool IsBlank(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (!IsWhiteSpace(NextCodePoint(text, at))) return false;
  return true;
}

std::string Trim(std::string_view text) {
  std::size_t first = text.size();
  std::size_t last = 0;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t start = at;
    if (!IsWhiteSpace(NextCodePoint(text, at))) {
      if (first == text.size()) first = start;
      last = at;
    }
  }
  return first == text.size() ? std::string() : std::string(text.substr(first, last - first));
}

std::string TrimStart(std::string_view text) {
  for (std::size_t at = 0; at < text.size();) {
    std::size_t start = at;
    if (!IsWhiteSpace(NextCodePoint(text, at))) return std::string(text.substr(start));
  }
  return std::string();
}

std::string TrimEnd(std::string_view text) {
  std::size_t end = 0;
  for (std::size_t at = 0; at < text.size();)
    if (!IsWhiteSpace(NextCodePoint(text, at))) end = at;
  return std::string(text.substr(0, end));
}

bool IsControlOrSurrogate(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || (c >= 0xD800 && c <= 0xDFFF);
}

bool HasControlOrSurrogate(std::string_view text) {
  for (std::size_t at = 0; at < text.size();)
    if (IsControlOrSurrogate(NextCodePoint(text, at))) return true;
  return false;
}

}  // namespace MembershipTextMeasure
