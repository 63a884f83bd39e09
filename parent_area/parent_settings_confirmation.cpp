/*
 * Checks the word a parent typed against the one a question demands, cutting outer whitespace from
 * the typed side only.
 */
#include "parent_area/parent_settings_confirmation.h"

#include <algorithm>
#include <cctype>

namespace {

std::string_view Trimmed(std::string_view text) {
  // Taking unsigned char keeps bytes above 0x7F from reaching std::isspace as negative values,
  // which is undefined.
  auto isSpace = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!text.empty() && isSpace(text.front())) text.remove_prefix(1);
  while (!text.empty() && isSpace(text.back())) text.remove_suffix(1);
  return text;
}

}  // namespace

bool ParentSettingsConfirmation::Accepts(std::string_view typed) const {
  if (typedWord.empty()) return true;
  std::string_view trimmed = Trimmed(typed);
  return std::equal(
      trimmed.begin(), trimmed.end(), typedWord.begin(), typedWord.end(),
      [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); });
}
