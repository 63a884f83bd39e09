#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

namespace engine {

// One character as a reader sees it: a base code point with what joins it (marks, variation
// selectors, skin tones, emoji joined by U+200D, the second half of a flag). Offsets in bytes.
struct TextCluster {
  std::size_t begin = 0;
  std::size_t end = 0;
  char32_t base = 0;
  // Shown as a colour emoji: a base that is one by default, or one asked for with U+FE0F,
  // a skin tone, a joined emoji or a keycap; U+FE0E asks for the plain text form.
  bool emoji = false;
};

// Splits UTF-8 text into clusters by Unicode's grapheme rules for marks, joiners, emoji and
// flags (what names and captions hold; Hangul jamo are left as single code points).
class TextClusters {
 public:
  static std::vector<TextCluster> Split(std::string_view utf8);
  // Where a caret goes from `at`: over a whole emoji (its tone, joiners and selectors are one
  // picture with it), else over one code point, as editors step over a letter's marks.
  static std::size_t NextStop(std::string_view utf8, std::size_t at);
  static std::size_t PreviousStop(std::string_view utf8, std::size_t at);
  // Characters that are never drawn themselves: joiners, variation selectors, tags.
  static bool IsInvisible(char32_t codePoint);
  // Whether a code point may make its cluster an emoji or need a face for joining: a text of
  // none of them is set from its font as it always was.
  static bool MayBeEmoji(char32_t codePoint);
};

}  // namespace engine
