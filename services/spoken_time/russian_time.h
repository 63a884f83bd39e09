#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

// Russian number words and nouns for time captions, and the filling of the caption tokens that
// need them. Numbers come from fixed tables covering 0 to 60 (60 is the minutes to the next hour
// at :00); anything outside is written in digits rather than read past a table.
class RussianTime {
 public:
  // The text with "RuOrd+", "RuH+", "RuH", "RuBare+", "RuMin/", "RuMin+", "RuMin" and "RuGen+"
  // (each in straight double quotes) replaced. A text without "Ru" comes back unchanged.
  static std::string Apply(std::string_view text, std::int32_t hour, std::int32_t halfHour,
                           std::int32_t plusHour, std::int32_t min, std::int32_t invertMin,
                           std::int32_t halfMin);

  static std::string HourPhrase(std::int32_t hour);
  static std::string BareHour(std::int32_t hour);
  // The genitive ordinal of the hour on a 12-hour dial ("первого" for 1 and 13).
  static std::string NextHourOrdinal(std::int32_t hour);
  static std::string MinutePhrase(std::int32_t minute);
  static std::string MinuteGenitive(std::int32_t minute);
  static std::string Cardinal(std::int32_t n, bool feminineUnit);

  // "час", "часа" or "часов".
  static std::string HourNoun(std::int32_t n);
  // "минута", "минуты" or "минут".
  static std::string MinuteNoun(std::int32_t n);

  static const std::array<std::string_view, 13> OrdinalGenitive;

 private:
  static std::string GenitiveNumber(std::int32_t n);
  static std::string FeminineCardinal(std::int32_t n);
  static std::string FemUnder20(std::int32_t n);
  static std::string MasculineCardinal(std::int32_t n);
};
