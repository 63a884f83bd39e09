#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

// Text of the cloud save as the other apps on the cloud see it: lengths in UTF-16 units and order
// by UTF-16 unit, over the UTF-8 we hold.
namespace CloudText {

// Reads the well-formed UTF-8 sequence at `at` (no overlong forms, no surrogates); false when
// there is none.
bool DecodeAt(std::string_view text, std::size_t at, char32_t& code, std::size_t& length);
// The length in UTF-16 units, or nothing when the text is not well-formed UTF-8.
std::optional<std::size_t> Utf16Units(std::string_view text);
// Whether the text is longer than `limit` UTF-16 units; a malformed byte counts as one unit.
bool LongerThanUnits(std::string_view text, std::size_t limit);
// Negative, zero or positive as a sorts before, with or after b by UTF-16 unit. Differs from
// byte order only between U+E000..U+FFFF and the characters above U+FFFF.
int CompareUtf16(std::string_view a, std::string_view b);
inline bool Utf16Less(std::string_view a, std::string_view b) {
  return CompareUtf16(a, b) < 0;
}

}  // namespace CloudText
