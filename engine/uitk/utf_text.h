#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::uitk {

// UTF-8 walking for text editing: by code point, with lengths in UTF-16 units as text limits
// are counted on every platform.
class UtfText {
 public:
  // The byte index of the code point after / before the one at `at`.
  static std::size_t Next(std::string_view text, std::size_t at);
  static std::size_t Previous(std::string_view text, std::size_t at);
  static int Utf16Length(std::string_view text);
  // The longest prefix of `text`, whole code points, of at most `units` UTF-16 units.
  static std::string_view PrefixWithin(std::string_view text, int units);
  static int CodePoints(std::string_view text);
};

}  // namespace engine::uitk
