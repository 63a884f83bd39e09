#pragma once

#include <string>
#include <string_view>

// The shapes of the texts of a collection document. Letters and numbers are those of Unicode's
// L and N categories in the Basic Multilingual Plane; any other character (a broken UTF-8
// sequence too) fails.
namespace collection_text_rules {

// 2 to 40 of a-z, 0-9 and '-', starting with a letter.
bool IsAppId(std::string_view text);
// 1 to 32 letters, numbers and " '&+’.,!-", starting with a letter or number, no space at the end.
bool IsAppName(std::string_view text);
// 8 to 12 digits without a leading zero.
bool IsStoreId(std::string_view text);
// 64 lower-case hexadecimal digits.
bool IsSha256Hex(std::string_view text);
// Empty, or at most 64 UTF-16 units of the name's characters and ':', starting with a letter or
// number, no space at the end.
bool IsTagline(std::string_view text);

// The text with A-Z made a-z, the form app ids are compared in.
std::string AsciiLower(std::string_view text);

}  // namespace collection_text_rules
