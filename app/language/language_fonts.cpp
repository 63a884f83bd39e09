/*
 * Inserts break marks into CJK text by walking it one UTF-8 character at a time. CjkBreakable
 * first counts the CJK characters, which lets it return other texts early and size the result,
 * then copies each character and decides from its successor whether a mark follows.
 */
#include "app/language/language_fonts.h"

#include <cstdint>

namespace {

// One character of a UTF-8 text: its code point and its bytes. A byte that does not start a
// well-formed sequence stands for itself, so odd input is copied through untouched.
struct Character {
  char32_t codePoint = 0;
  std::size_t length = 1;
};

// Lies outside the ranges of IsCjk, so a malformed byte never gets a mark after it.
constexpr char32_t kNotACodePoint = 0xFFFFFFFF;

Character Decode(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return {lead, 1};
  std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 0;
  if (length == 0 || lead > 0xF4 || at + length > text.size()) return {kNotACodePoint, 1};
  // The shift leaves the payload bits of the lead byte: 0x0F for three bytes. E3 81 82 thus builds
  // up 0x3, 0xC1 and 0x3042.
  char32_t codePoint = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0) != 0x80) return {kNotACodePoint, 1};
    codePoint = (codePoint << 6) | (next & 0x3F);
  }
  return {codePoint, length};
}

// Kana, CJK symbols and ideographs, compatibility ideographs and full-width forms.
bool IsCjk(char32_t c) {
  return (c >= 0x3000 && c <= 0x9FFF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFF01 && c <= 0xFF60);
}

// Compares whole characters, so a stray byte cannot match a part of a listed one.
bool InNoBreakBefore(std::string_view character) {
  for (std::size_t at = 0; at < LanguageFonts::NoBreakBefore.size();) {
    const std::size_t length = Decode(LanguageFonts::NoBreakBefore, at).length;
    if (LanguageFonts::NoBreakBefore.substr(at, length) == character) return true;
    at += length;
  }
  return false;
}

bool MayBeginLine(std::string_view character) {
  // A space or newline already separates, and "<" may open a markup tag.
  return character != "\n" && character != " " && character != "<" && !InNoBreakBefore(character);
}

std::size_t CountCjk(std::string_view value) {
  std::size_t count = 0;
  for (std::size_t at = 0; at < value.size();) {
    const Character c = Decode(value, at);
    if (IsCjk(c.codePoint)) ++count;
    at += c.length;
  }
  return count;
}

}  // namespace

std::string LanguageFonts::CjkBreakable(std::string_view value) {
  if (value.empty() || value.find(Break) != std::string_view::npos) return std::string(value);
  const std::size_t cjkCount = CountCjk(value);
  if (cjkCount == 0) return std::string(value);

  std::string result;
  // At most one mark follows each CJK character, so this is an upper bound.
  result.reserve(value.size() + cjkCount * Break.size());
  for (std::size_t at = 0; at < value.size();) {
    const Character c = Decode(value, at);
    result.append(value.substr(at, c.length));
    at += c.length;
    if (!IsCjk(c.codePoint) || at >= value.size()) continue;
    const std::string_view next = value.substr(at, Decode(value, at).length);
    // In "日本。" a mark goes between the first two characters, but none before the full stop or at
    // the end.
    if (MayBeginLine(next)) result.append(Break);
  }
  return result;
}
