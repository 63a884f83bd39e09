#include "membership/collection/collection_text_rules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace collection_text_rules {
namespace {

constexpr UChar32 kRightSingleQuote = 0x2019;

// The text's code points, or none when it is not well-formed UTF-8.
std::optional<std::vector<UChar32>> CodePoints(std::string_view text) {
  std::vector<UChar32> points;
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
  const auto length = static_cast<std::int32_t>(text.size());
  for (std::int32_t at = 0; at < length;) {
    UChar32 point = 0;
    U8_NEXT(bytes, at, length, point);
    if (point < 0) return std::nullopt;
    points.push_back(point);
  }
  return points;
}

// Outside the Basic Multilingual Plane a character is two UTF-16 units that are neither letters
// nor numbers, so it never matches.
bool IsLetterOrNumber(UChar32 point) {
  return point <= 0xFFFF && (U_GET_GC_MASK(point) & (U_GC_L_MASK | U_GC_N_MASK)) != 0;
}

bool IsNameCharacter(UChar32 point) {
  if (IsLetterOrNumber(point)) return true;
  switch (point) {
    case ' ':
    case '\'':
    case '&':
    case '+':
    case kRightSingleQuote:
    case '.':
    case ',':
    case '!':
    case '-':
      return true;
    default:
      return false;
  }
}

// Starts with a letter or number, holds only allowed characters and ends in no white space.
template <class Allowed>
bool IsPhrase(const std::vector<UChar32>& points, Allowed allowed) {
  if (points.empty() || !IsLetterOrNumber(points.front())) return false;
  if (u_isUWhiteSpace(points.back())) return false;
  for (UChar32 point : points) {
    if (!allowed(point)) return false;
  }
  return true;
}

bool IsAsciiDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

bool IsAppId(std::string_view text) {
  if (text.size() < 2 || text.size() > 40 || text[0] < 'a' || text[0] > 'z') return false;
  for (char c : text) {
    if (!((c >= 'a' && c <= 'z') || IsAsciiDigit(c) || c == '-')) return false;
  }
  return true;
}

bool IsAppName(std::string_view text) {
  const std::optional<std::vector<UChar32>> points = CodePoints(text);
  return points && points->size() <= 32 && IsPhrase(*points, IsNameCharacter);
}

bool IsStoreId(std::string_view text) {
  if (text.size() < 8 || text.size() > 12 || text[0] == '0') return false;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return false;
  }
  return true;
}

bool IsSha256Hex(std::string_view text) {
  if (text.size() != 64) return false;
  for (char c : text) {
    if (!(IsAsciiDigit(c) || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

bool IsTagline(std::string_view text) {
  if (text.empty()) return true;
  const std::optional<std::vector<UChar32>> points = CodePoints(text);
  // Every allowed character is one UTF-16 unit, so the count of points is the count of units.
  return points && points->size() <= 64 &&
         IsPhrase(*points, [](UChar32 point) { return IsNameCharacter(point) || point == ':'; });
}

std::string AsciiLower(std::string_view text) {
  std::string lowered(text);
  for (char& c : lowered) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lowered;
}

}  // namespace collection_text_rules
