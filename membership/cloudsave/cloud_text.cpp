#include "membership/cloudsave/cloud_text.h"

#include <algorithm>

namespace CloudText {
namespace {

bool IsContinuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// UTF-16 puts the characters above U+FFFF (surrogate pairs, D800..DFFF) before U+E000..U+FFFF,
// whose UTF-8 lead bytes are EE and EF; lifting those two leads above F4 gives the same order.
unsigned SortWeight(unsigned char byte) {
  return byte == 0xEE || byte == 0xEF ? byte + 0x10u : byte;
}

}  // namespace

bool DecodeAt(std::string_view text, std::size_t at, char32_t& code, std::size_t& length) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  if (lead < 0x80) {
    code = lead;
    length = 1;
    return true;
  }
  char32_t smallest;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    smallest = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    smallest = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    smallest = 0x10000;
  } else {
    return false;
  }
  if (at + length > text.size()) return false;
  code = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    if (!IsContinuation(byte(at + i))) return false;
    code = (code << 6) | (byte(at + i) & 0x3F);
  }
  return code >= smallest && code <= 0x10FFFF && (code < 0xD800 || code > 0xDFFF);
}

std::optional<std::size_t> Utf16Units(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    if (static_cast<unsigned char>(text[at]) < 0x80) {
      ++units;
      ++at;
      continue;
    }
    char32_t code;
    std::size_t length;
    if (!DecodeAt(text, at, code, length)) return std::nullopt;
    units += code > 0xFFFF ? 2 : 1;
    at += length;
  }
  return units;
}

bool LongerThanUnits(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return false;  // a UTF-16 unit never takes less than one byte
  std::size_t units = 0;
  for (char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (!IsContinuation(byte)) units += byte >= 0xF0 ? 2 : 1;
  }
  return units > limit;
}

int CompareUtf16(std::string_view a, std::string_view b) {
  const auto [left, right] = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (left == a.end() || right == b.end()) {
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
  }
  const unsigned x = SortWeight(static_cast<unsigned char>(*left));
  const unsigned y = SortWeight(static_cast<unsigned char>(*right));
  return x < y ? -1 : 1;
}

}  // namespace CloudText
