#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "services/spoken_time/time_values.h"

// Fills a caption template with the words of a time. Tokens are written in straight double
// quotes ("hh", "MM", "RuMin", ...) and are replaced quotes and all.
class TimeCaption {
 public:
  using Translate = std::function<std::string(std::string_view key)>;

  // `languageCode` picks the translation keys of spoken hours (feminine forms where the language
  // has them); `translate` gives the text of a key, empty when missing.
  static std::string Build(std::string_view templateText, const TimeValues& time,
                           std::string_view languageCode, const Translate& translate);
};
