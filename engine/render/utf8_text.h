#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

// The code point at `at`, moving `at` past it; a malformed byte reads as U+FFFD and moves one.
char32_t NextCodePoint(std::string_view text, std::size_t& at);
// Counts code points; a malformed byte counts as one.
std::size_t CodePointCount(std::string_view text);
// The well-formed part of text: malformed sequences are dropped.
std::string Sanitised(std::string_view text);
// At most `limit` whole code points from the front of a well-formed text.
std::string FirstCodePoints(std::string_view text, std::size_t limit);

}  // namespace engine::utf8
