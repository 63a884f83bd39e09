#include <gtest/gtest.h>

#include <string>

#include "services/language/language_fonts.h"

namespace {

// "|" in an expected text stands for the break mark.
std::string Marked(std::string_view pattern) {
  std::string result;
  for (char c : pattern) {
    if (c == '|') {
      result.append(LanguageFonts::Break);
    } else {
      result.push_back(c);
    }
  }
  return result;
}

TEST(LanguageFontsBreaksTest, MarksFollowCjkCharactersThatMayBeFollowedByALineStart) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"Hello world", "Hello world"},
      {"Level 3", "Level 3"},
      {"時計", "時|計"},
      {"三時十五分", "三|時|十|五|分"},
      {"時計。", "時|計。"},                 // no line starts with a full stop
      {"はい、どうぞ", "は|い、|ど|う|ぞ"},  // the comma is CJK too and gets its own mark
      {"ちょっと", "ちょっ|と"},             // small kana stay with what comes before
      {"時\n計", "時\n計"},
      {"時 計", "時 計"},
      {"時<b>計</b>", "時<b>計</b>"},  // no mark before any markup
      {"時計", "時|計"},
      {"カード！", "カー|ド！"},
      {"Aの1", "Aの|1"},
      {"ＡＢ", "Ａ|Ｂ"},                    // full-width forms
      {"\xEF\xA4\x80x", "\xEF\xA4\x80|x"},  // U+F900, a compatibility ideograph
      {"時\xFF", "時|\xFF"},                // a stray byte is copied and may follow a mark
      {"😀時", "😀時"},                       // outside the 16-bit ranges, and last
  };
  for (const auto& [input, expected] : cases) {
    EXPECT_EQ(LanguageFonts::CjkBreakable(input), Marked(expected)) << input;
  }
}

TEST(LanguageFontsBreaksTest, ApplyingTwiceChangesNothing) {
  for (const char* text : {"三時十五分", "はい、どうぞ", "Hello", "時<size=40>計</size>"}) {
    const std::string once = LanguageFonts::CjkBreakable(text);
    EXPECT_EQ(LanguageFonts::CjkBreakable(once), once) << text;
  }
}

TEST(LanguageFontsBreaksTest, ATextWithAMarkAlreadyIsLeftAlone) {
  const std::string text = "時計" + std::string(LanguageFonts::Break) + "時計";
  EXPECT_EQ(LanguageFonts::CjkBreakable(text), text);
}

TEST(LanguageFontsBreaksTest, NoMarkBeforeAnyNoBreakCharacter) {
  const std::string_view all = LanguageFonts::NoBreakBefore;
  for (std::size_t at = 0; at < all.size();) {
    std::size_t length = 1;
    while (at + length < all.size() &&
           (static_cast<unsigned char>(all[at + length]) & 0xC0) == 0x80)
      ++length;
    const std::string character(all.substr(at, length));
    const std::string result = LanguageFonts::CjkBreakable("字" + character);
    EXPECT_EQ(result.find(LanguageFonts::Break), std::string::npos) << character;
    at += length;
  }
}

}  // namespace
