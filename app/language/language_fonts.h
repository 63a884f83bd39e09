#pragma once

#include <string>
#include <string_view>

// Fonts and line breaks of the wide-script languages (Japanese and Chinese).
class LanguageFonts {
 public:
  // A space at size 1: where the text component may break a line of CJK text.
  static constexpr std::string_view Break = "<size=1> </size>";
  // Characters that must not begin a line, so no break mark goes before them.
  static constexpr std::string_view NoBreakBefore =
      "。、，．：；！？」』）】〕〉》ー々ゃゅょっぁぃぅぇぉャュョッァィゥェォ…·・％";

  // The text with a break mark after every CJK character whose successor may begin a line.
  // A text that already holds a mark is returned as it is, so applying it twice changes nothing.
  static std::string CjkBreakable(std::string_view value);
};
