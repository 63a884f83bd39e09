#include "services/spoken_time/russian_time.h"

#include <functional>
#include <utility>

namespace {

constexpr std::int32_t kLargestNumber = 60;

constexpr std::array<std::string_view, 20> kMasculine = {
    "ноль",       "один",        "два",        "три",          "четыре",
    "пять",       "шесть",       "семь",       "восемь",       "девять",
    "десять",     "одиннадцать", "двенадцать", "тринадцать",   "четырнадцать",
    "пятнадцать", "шестнадцать", "семнадцать", "восемнадцать", "девятнадцать"};

constexpr std::array<std::string_view, 20> kGenitive = {
    "ноля",       "одной",       "двух",       "трёх",         "четырёх",
    "пяти",       "шести",       "семи",       "восьми",       "девяти",
    "десяти",     "одиннадцати", "двенадцати", "тринадцати",   "четырнадцати",
    "пятнадцати", "шестнадцати", "семнадцати", "восемнадцати", "девятнадцати"};

// Index 6 is there for the 60 minutes that "RuMin+" and "RuGen+" meet at :00.
constexpr std::array<std::string_view, 7> kMasculineTens = {
    "", "", "двадцать", "тридцать", "сорок", "пятьдесят", "шестьдесят"};
constexpr std::array<std::string_view, 7> kGenitiveTens = {
    "", "", "двадцати", "тридцати", "сорока", "пятидесяти", "шестидесяти"};

bool InTables(std::int32_t n) {
  return n >= 0 && n <= kLargestNumber;
}

enum class PluralForm { One, Few, Many };

PluralForm PluralFormOf(std::int32_t n) {
  const std::int32_t last = n % 10;
  const std::int32_t lastTwo = n % 100;
  if (last == 1 && lastTwo != 11) return PluralForm::One;
  if (last >= 2 && last <= 4 && (lastTwo < 12 || lastTwo > 14)) return PluralForm::Few;
  return PluralForm::Many;
}

std::string NumberFromTables(std::int32_t n, const std::array<std::string_view, 20>& units,
                             const std::array<std::string_view, 7>& tens) {
  if (!InTables(n)) return std::to_string(n);
  if (n < 20) return std::string(units[static_cast<std::size_t>(n)]);
  std::string words(tens[static_cast<std::size_t>(n / 10)]);
  if (n % 10 != 0) words += " " + std::string(units[static_cast<std::size_t>(n % 10)]);
  return words;
}

void ReplaceToken(std::string& text, std::string_view name,
                  const std::function<std::string()>& phrase) {
  const std::string token = "\"" + std::string(name) + "\"";
  std::size_t at = text.find(token);
  if (at == std::string::npos) return;
  const std::string words = phrase();
  for (; at != std::string::npos; at = text.find(token, at + words.size())) {
    text.replace(at, token.size(), words);
  }
}

}  // namespace

const std::array<std::string_view, 13> RussianTime::OrdinalGenitive = {
    "",         "первого",  "второго",  "третьего", "четвёртого",    "пятого",      "шестого",
    "седьмого", "восьмого", "девятого", "десятого", "одиннадцатого", "двенадцатого"};

std::string RussianTime::Apply(std::string_view text, std::int32_t /*hour*/, std::int32_t halfHour,
                               std::int32_t plusHour, std::int32_t min, std::int32_t invertMin,
                               std::int32_t halfMin) {
  std::string result(text);
  if (result.find("Ru") == std::string::npos) return result;
  ReplaceToken(result, "RuOrd+", [&] { return NextHourOrdinal(plusHour); });
  ReplaceToken(result, "RuH+", [&] { return HourPhrase(plusHour); });
  ReplaceToken(result, "RuH", [&] { return HourPhrase(halfHour); });
  ReplaceToken(result, "RuBare+", [&] { return BareHour(plusHour); });
  ReplaceToken(result, "RuMin/", [&] { return MinutePhrase(halfMin); });
  ReplaceToken(result, "RuMin+", [&] { return MinutePhrase(invertMin); });
  ReplaceToken(result, "RuMin", [&] { return MinutePhrase(min); });
  ReplaceToken(result, "RuGen+", [&] { return MinuteGenitive(invertMin); });
  return result;
}

std::string RussianTime::HourPhrase(std::int32_t hour) {
  return Cardinal(hour, false) + " " + HourNoun(hour);
}

std::string RussianTime::BareHour(std::int32_t hour) {
  return hour == 1 ? "час" : Cardinal(hour, false);
}

std::string RussianTime::NextHourOrdinal(std::int32_t hour) {
  std::int32_t onDial = hour;
  if (onDial < 1 || onDial > 12) {
    onDial %= 12;
    if (onDial < 0) onDial += 12;
    if (onDial == 0) onDial = 12;
  }
  return std::string(OrdinalGenitive[static_cast<std::size_t>(onDial)]);
}

std::string RussianTime::MinutePhrase(std::int32_t minute) {
  return Cardinal(minute, true) + " " + MinuteNoun(minute);
}

std::string RussianTime::MinuteGenitive(std::int32_t minute) {
  const bool endsInOne = minute % 10 == 1 && minute % 100 != 11;
  return GenitiveNumber(minute) + (endsInOne ? " минуты" : " минут");
}

std::string RussianTime::Cardinal(std::int32_t n, bool feminineUnit) {
  if (n == 0) return "ноль";
  if (!InTables(n)) return std::to_string(n);
  const std::int32_t last = n % 10;
  const std::int32_t lastTwo = n % 100;
  if (feminineUnit && (last == 1 || last == 2) && (lastTwo < 11 || lastTwo > 14)) {
    return FeminineCardinal(n);
  }
  return MasculineCardinal(n);
}

std::string RussianTime::HourNoun(std::int32_t n) {
  switch (PluralFormOf(n)) {
    case PluralForm::One:
      return "час";
    case PluralForm::Few:
      return "часа";
    case PluralForm::Many:
      break;
  }
  return "часов";
}

std::string RussianTime::MinuteNoun(std::int32_t n) {
  switch (PluralFormOf(n)) {
    case PluralForm::One:
      return "минута";
    case PluralForm::Few:
      return "минуты";
    case PluralForm::Many:
      break;
  }
  return "минут";
}

std::string RussianTime::GenitiveNumber(std::int32_t n) {
  return NumberFromTables(n, kGenitive, kGenitiveTens);
}

std::string RussianTime::FeminineCardinal(std::int32_t n) {
  if (n < 20) return FemUnder20(n);
  std::string words = MasculineCardinal(10 * (n / 10));
  if (n % 10 != 0) words += " " + FemUnder20(n % 10);
  return words;
}

std::string RussianTime::FemUnder20(std::int32_t n) {
  if (n == 1) return "одна";
  if (n == 2) return "две";
  return MasculineCardinal(n);
}

std::string RussianTime::MasculineCardinal(std::int32_t n) {
  return NumberFromTables(n, kMasculine, kMasculineTens);
}
