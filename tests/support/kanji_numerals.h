#pragma once

#include <string_view>

namespace testing_support {

// The kanji that write numbers. A Japanese five-year-old reads Arabic digits and kana, so the
// texts shown to children must not use them.
inline bool HasKanjiNumeral(std::string_view text) {
  for (std::string_view numeral :
       {"〇", "一", "二", "三", "四", "五", "六", "七", "八", "九", "十", "百", "零"}) {
    if (text.find(numeral) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace testing_support
