#include <gtest/gtest.h>

#include <string>

#include "services/spoken_time/time_caption.h"

namespace {

// Every key reads back as itself in angle brackets, so the test sees which key a token used.
std::string KeyEcho(std::string_view key) {
  return "<" + std::string(key) + ">";
}

std::string Caption(const char* text, float minuteAngle, float hourAngle, bool isNoon = false,
                    std::string_view code = "en") {
  return TimeCaption::Build(text, TimeValues::FromAngles(minuteAngle, hourAngle, isNoon), code,
                            KeyEcho);
}

TEST(TimeCaptionTest, NumberTokensReadTheirTranslationKeys) {
  // 3:45 PM.
  EXPECT_EQ(Caption(R"("hh+" "hh" "HH" "MM/" "MM+" "MM")", 270, 90, true),
            "<4> <3> <15> <15> <15> <45>");
  // Twelve o'clock at night: "HH" 0, "hh" 12, "hh+" 1.
  EXPECT_EQ(Caption(R"("HH" "hh" "hh+" "MM+")", 0, 0), "<0> <12> <1> <60>");
}

TEST(TimeCaptionTest, SpokenHoursUseTheFeminineKeysOfTheLanguage) {
  EXPECT_EQ(Caption(R"(la "hh" y "MM")", 60, 30, false, "es"), "la <1_f> y <10>");
  EXPECT_EQ(Caption(R"(une "hh" "MM")", 60, 30, false, "fr"), "une <1> <10>");
  EXPECT_EQ(Caption(R"("HH")", 0, 30, false, "es"), "<1>") << "the 24-hour hour is a plain number";
}

TEST(TimeCaptionTest, PluralSuffixesFollowTheirNumber) {
  const char* text = R"(minute"MS" minute"MS+" minute"MS/" hour"HS" hour"HS+")";
  // 1:01: one minute, 59 to go, 29 from the half; the hour is one, the next two.
  EXPECT_EQ(Caption(text, 6, 30), "minute minutes minutes hour hours");
  EXPECT_EQ(Caption(R"(minute"MS")", 0, 30), "minutes");
  EXPECT_EQ(Caption(R"(minute"MS")", 12, 30), "minutes");
  // 12:59: one minute to one o'clock.
  EXPECT_EQ(Caption(R"(minute"MS+" to hour"HS+")", 354, 0), "minute to hour");
}

TEST(TimeCaptionTest, OneOClockHasItsOwnWord) {
  EXPECT_EQ(Caption(R"("SH1" Uhr)", 0, 30), "<SH1> Uhr");
  EXPECT_EQ(Caption(R"("SH1" Uhr)", 0, 90), "<3> Uhr");
  EXPECT_EQ(Caption(R"(vor "SH1+")", 270, 0), "vor <SH1>");
  EXPECT_EQ(Caption(R"(vor "SH1+")", 270, 90), "vor <4>");
}

TEST(TimeCaptionTest, RussianTokensComeFirst) {
  EXPECT_EQ(Caption(R"("RuMin" "RuS2")", 132, 90), "двадцать две минуты минуты");
  EXPECT_EQ(Caption(R"("RuS2")", 186, 90), "минута");
  EXPECT_EQ(Caption(R"("RuS1")", 0, 120), "часа");
  EXPECT_EQ(Caption(R"(без "RuGen+" "RuBare+")", 270, 90), "без пятнадцати минут четыре");
}

TEST(TimeCaptionTest, TextWithoutTokensStaysAsItIs) {
  EXPECT_EQ(Caption("noon", 0, 0, true), "noon");
  EXPECT_EQ(Caption("hh MM without quotes", 0, 0), "hh MM without quotes");
  EXPECT_EQ(Caption("", 0, 0), "");
}

}  // namespace
