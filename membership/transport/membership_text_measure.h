#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// How the membership layer measures outside text: lengths in UTF-16 units and white space as
// Unicode white space, as the services count them.
namespace MembershipTextMeasure {

bool IsWhiteSpace(char32_t c);
// Reads one code point at `at` and moves past it; a byte that starts no valid sequence reads as
// itself.
char32_t NextCodePoint(std::string_view text, std::size_t& at);
std::size_t Utf16Units(std::string_view text);
// Empty or white space only.
bool IsBlank(std::string_view text);
// Without the white space around it, before it or after it.
std::string Trim(std::string_view text);
std::string TrimStart(std::string_view text);
std::string TrimEnd(std::string_view text);
// Unicode general categories Cc and Cs: a lone surrogate arrives here as its own code point.
bool IsControlOrSurrogate(char32_t c);
bool HasControlOrSurrogate(std::string_view text);

}  // namespace MembershipTextMeasure
