/*
 * Prepares the parent area's language names and its two choices, difficulty and clock mode.
 * Refresh refills both choice objects in place, so holders of the shared pointers see the new
 * texts. Those texts come through Translated, which falls back to the English it is given;
 * difficulty descriptions also pass through Readable, which evens out letter case for three
 * languages.
 */
#include "parent_area/zov_parent_options.h"

#include <algorithm>

#include "engine/platform/prefs.h"
#include "membership/transport/membership_text_measure.h"
#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"

namespace {

// In Latin Extended-A, upper and lower letters alternate; two stretches start on an odd place.
bool OddUpper(char32_t c) {
  // Inside these stretches 0x139 is upper and 0x13A lower; outside them 0x100 is upper and 0x101
  // lower.
  return (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
}

bool PairedLatin(char32_t c) {
  // The excluded code points have no partner next to them: 0x130 and 0x131 are the dotted and
  // dotless i, and the lower form of 0x178 is 0xFF.
  return c >= 0x100 && c <= 0x17E && c != 0x130 && c != 0x131 && c != 0x138 && c != 0x149 &&
         c != 0x178;
}

char32_t LowerOf(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c + 32;
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 32;
  // 0x139 is odd and inside a stretch, so it is upper and becomes 0x13A; 0x101 is odd outside one,
  // so it stays.
  if (PairedLatin(c)) return (c % 2 == 1) == OddUpper(c) ? c + 1 : c;
  if (c == 0x178) return 0xFF;
  return c;
}

char32_t UpperOf(char32_t c) {
  if (c >= 'a' && c <= 'z') return c - 32;
  if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return c - 32;
  if (c == 0xFF) return 0x178;
  if (PairedLatin(c)) return (c % 2 == 1) != OddUpper(c) ? c - 1 : c;
  return c;
}

// Writes one code point as UTF-8, in one to four bytes: 0xE9 becomes 0xC3 0xA9.
void Append(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

template <class Map>
std::string Mapped(std::string_view text, Map map, bool firstOnly) {
  std::string out;
  bool first = true;
  for (std::size_t at = 0; at < text.size();) {
    std::size_t from = at;
    // NextCodePoint moves `at` past what it read, so from..at spans the character's bytes, which
    // are copied unchanged once only the first is to be mapped.
    char32_t c = MembershipTextMeasure::NextCodePoint(text, at);
    if (firstOnly && !first)
      out.append(text.substr(from, at - from));
    else
      Append(out, map(c));
    first = false;
  }
  return out;
}

const LanguageOption& StoredLanguage() {
  return LanguageCatalog::ByIndex(engine::Prefs::GetInt(LanguageCatalog::kLanguagePref, 0));
}

}  // namespace

ZovParentOptions::ZovParentOptions()
    : difficulty_(std::make_shared<MembershipParentChoice>()),
      clockMode_(std::make_shared<MembershipParentChoice>()) {
  difficulty_->Icon = "star";
  clockMode_->Icon = "settings";
  Refresh();
}

const std::vector<std::string>& ZovParentOptions::Languages() {
  static const std::vector<std::string> names = [] {
    std::vector<std::string> all;
    for (const LanguageOption& row : LanguageCatalog::All()) all.push_back(row.DisplayName);
    return all;
  }();
  return names;
}

std::string ZovParentOptions::CurrentLanguage() {
  const auto& names = Languages();
  int stored = engine::Prefs::GetInt(LanguageCatalog::kLanguagePref, 0);
  // A stored -1 gives the first name and an index past the end the last. The catalog must not be
  // empty, or size() - 1 wraps around.
  return names[std::clamp<std::size_t>(static_cast<std::size_t>(std::max(stored, 0)), 0,
                                       names.size() - 1)];
}

std::string ZovParentOptions::Translated(std::string_view key, std::string_view fallback) {
  std::string text;
  try {
    text = LanguageSetting::getTranslate(key);
  } catch (const std::exception&) {
    return std::string(fallback);  // a table that cannot answer shows the built-in English
  }
  // A blank answer, or the key itself coming back, counts as having no translation.
  if (MembershipTextMeasure::IsBlank(text) || text == key) return std::string(fallback);
  return text;
}

std::string ZovParentOptions::LowerLatin(std::string_view text) {
  return Mapped(text, LowerOf, false);
}

std::string ZovParentOptions::UpperFirstLatin(std::string_view text) {
  return Mapped(text, UpperOf, true);
}

std::string ZovParentOptions::Readable(std::string_view text) {
  const std::string& code = StoredLanguage().Code;
  if (text.empty() || (code != "en" && code != "fr" && code != "es")) return std::string(text);
  // Lowering has to come first, or it would undo the capital: "VERY EASY" becomes "Very easy".
  return UpperFirstLatin(LowerLatin(text));
}

void ZovParentOptions::Refresh() {
  difficulty_->Label = Translated("setting_choice_difficulty", "Difficulty");
  clockMode_->Label = Translated("setting_choice_clockmode", "Clock mode");
  std::string pattern = Translated("common_gamelevel_n", "Level {0}");
  // Both lists are appended to below, so without clearing them a second Refresh would double the
  // levels.
  difficulty_->Options.clear();
  difficulty_->Descriptions.clear();
  for (int i = 1; i <= 5; ++i) {
    // With the pattern "Level {0}" and i = 3 this gives "Level 3"; a pattern without the mark is
    // used as it is.
    std::string option = pattern;
    if (auto at = option.find("{0}"); at != std::string::npos)
      option.replace(at, 3, std::to_string(i));
    difficulty_->Options.push_back(option);
    difficulty_->Descriptions.push_back(Readable(Translated(kDifficultyKeys[i - 1], "")));
  }
  clockMode_->Options = {Translated("timegame_clockmode_24hour", "24 Hour Format"),
                         Translated("timegame_clockmode_12hourAMPM", "12 Hour Format (Use AM/PM)"),
                         Translated("timegame_clockmode_12hour", "12 Hour Format")};
  clockMode_->Descriptions = {Translated("timegame_clockmode_24hour_desc", ""), "", ""};
}
