#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "services/spoken_time/russian_time.h"

namespace {

struct NumberCase {
  std::int32_t n;
  const char* words;
};

TEST(RussianTimeTest, HourPhrases) {
  const NumberCase cases[] = {{1, "один час"},           {2, "два часа"},
                              {4, "четыре часа"},        {5, "пять часов"},
                              {11, "одиннадцать часов"}, {12, "двенадцать часов"}};
  for (const auto& c : cases) EXPECT_EQ(RussianTime::HourPhrase(c.n), c.words) << c.n;
}

TEST(RussianTimeTest, MinutePhrasesAgreeWithTheFeminineNoun) {
  const NumberCase cases[] = {
      {0, "ноль минут"},           {1, "одна минута"},          {2, "две минуты"},
      {11, "одиннадцать минут"},   {12, "двенадцать минут"},    {21, "двадцать одна минута"},
      {22, "двадцать две минуты"}, {44, "сорок четыре минуты"}, {59, "пятьдесят девять минут"},
      {60, "шестьдесят минут"}};
  for (const auto& c : cases) EXPECT_EQ(RussianTime::MinutePhrase(c.n), c.words) << c.n;
}

TEST(RussianTimeTest, MinuteGenitives) {
  const NumberCase cases[] = {{1, "одной минуты"},       {2, "двух минут"},
                              {11, "одиннадцати минут"}, {21, "двадцати одной минуты"},
                              {30, "тридцати минут"},    {45, "сорока пяти минут"},
                              {60, "шестидесяти минут"}};
  for (const auto& c : cases) EXPECT_EQ(RussianTime::MinuteGenitive(c.n), c.words) << c.n;
}

TEST(RussianTimeTest, BareHoursAndNextHourOrdinals) {
  EXPECT_EQ(RussianTime::BareHour(1), "час");
  EXPECT_EQ(RussianTime::BareHour(2), "два");
  EXPECT_EQ(RussianTime::BareHour(12), "двенадцать");
  const NumberCase ordinals[] = {{4, "четвёртого"},   {12, "двенадцатого"},  {13, "первого"},
                                 {0, "двенадцатого"}, {-1, "одиннадцатого"}, {24, "двенадцатого"}};
  for (const auto& c : ordinals) EXPECT_EQ(RussianTime::NextHourOrdinal(c.n), c.words) << c.n;
}

TEST(RussianTimeTest, CardinalUsesFeminineOnlyWhereTheUnitChangesTheWord) {
  EXPECT_EQ(RussianTime::Cardinal(12, true), "двенадцать");
  EXPECT_EQ(RussianTime::Cardinal(2, true), "две");
  EXPECT_EQ(RussianTime::Cardinal(0, true), "ноль");
  EXPECT_EQ(RussianTime::Cardinal(31, true), "тридцать одна");
  EXPECT_EQ(RussianTime::Cardinal(31, false), "тридцать один");
  EXPECT_EQ(RussianTime::Cardinal(40, false), "сорок");
}

TEST(RussianTimeTest, NumbersOutsideTheTablesAreWrittenInDigits) {
  const std::int32_t outside[] = {61, 100, -1, std::numeric_limits<std::int32_t>::min(),
                                  std::numeric_limits<std::int32_t>::max()};
  for (std::int32_t n : outside) {
    EXPECT_EQ(RussianTime::Cardinal(n, true), std::to_string(n));
    EXPECT_EQ(RussianTime::MinuteGenitive(n).substr(0, std::to_string(n).size()),
              std::to_string(n));
  }
  EXPECT_EQ(RussianTime::MinutePhrase(-5), "-5 минут");
}

TEST(RussianTimeTest, NounsFollowThePluralRule) {
  const NumberCase hours[] = {{1, "час"},    {3, "часа"}, {5, "часов"}, {11, "часов"},
                              {12, "часов"}, {21, "час"}, {-2, "часов"}};
  for (const auto& c : hours) EXPECT_EQ(RussianTime::HourNoun(c.n), c.words) << c.n;
  const NumberCase minutes[] = {{22, "минуты"}, {31, "минута"}, {13, "минут"}, {0, "минут"}};
  for (const auto& c : minutes) EXPECT_EQ(RussianTime::MinuteNoun(c.n), c.words) << c.n;
}

// Arguments: hour, halfHour, plusHour, min, invertMin, halfMin.
TEST(RussianTimeTest, ApplyFillsEveryToken) {
  struct ApplyCase {
    const char* text;
    const char* expected;
  };
  // 3:45 on a 12-hour dial.
  const ApplyCase cases[] = {
      {"без \"RuGen+\" \"RuBare+\"", "без пятнадцати минут четыре"},
      {"\"RuMin\" \"RuOrd+\"", "сорок пять минут четвёртого"},
      {"\"RuH\", потом \"RuH+\"", "три часа, потом четыре часа"},
      {"\"RuMin/\" и \"RuMin+\"", "пятнадцать минут и пятнадцать минут"},
      {"Ru без меток", "Ru без меток"},
      {"нет меток", "нет меток"},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RussianTime::Apply(c.text, 15, 3, 4, 45, 15, 15), c.expected) << c.text;
  }
}

TEST(RussianTimeTest, ApplyAtTheFullHourReachesSixtyMinutesSafely) {
  // 4:00: the minutes to the next hour are 60.
  EXPECT_EQ(RussianTime::Apply("без \"RuGen+\" \"RuBare+\"", 4, 4, 5, 0, 60, 30),
            "без шестидесяти минут пять");
  EXPECT_EQ(RussianTime::Apply("\"RuMin+\"", 4, 4, 5, 0, 60, 30), "шестьдесят минут");
  EXPECT_EQ(RussianTime::Apply("ровно \"RuH\"", 4, 4, 5, 0, 60, 30), "ровно четыре часа");
}

TEST(RussianTimeTest, ApplyRepeatsATokenEverywhere) {
  EXPECT_EQ(RussianTime::Apply("\"RuBare+\" и \"RuBare+\"", 0, 12, 1, 30, 30, 0), "час и час");
}

}  // namespace
