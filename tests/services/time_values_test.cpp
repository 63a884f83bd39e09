#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "services/spoken_time/audio_format.h"
#include "services/spoken_time/time_values.h"

namespace {

struct ValuesCase {
  const char* label;
  float minuteAngle;
  float hourAngle;
  bool isNoon;
  int min, invertMin, halfMin, hour, halfHour, plusHour;
};

TEST(TimeValuesTest, WorkedOutFromTheHandAngles) {
  const ValuesCase cases[] = {
      {"3:45 PM", 270, 90, true, 45, 15, 15, 15, 3, 4},
      {"12:00 AM", 0, 0, false, 0, 60, 30, 0, 12, 1},
      {"12:00 PM", 0, 0, true, 0, 60, 30, 12, 12, 1},
      {"11:30 AM", 180, 330, false, 30, 30, 0, 11, 11, 12},
      {"4:00", 0, 120, false, 0, 60, 30, 4, 4, 5},
      {"4:30", 180, 120, false, 30, 30, 0, 4, 4, 5},
      {"11:59 PM", 354, 330, true, 59, 1, 29, 23, 11, 12},
      // Halves go to the even neighbour: 0.5 minutes to 0, 1.5 to 2, 2.5 hours to 2.
      {"half a minute", 3, 0, false, 0, 60, 30, 0, 12, 1},
      {"a minute and a half", 9, 75, false, 2, 58, 28, 2, 2, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    const TimeValues v = TimeValues::FromAngles(c.minuteAngle, c.hourAngle, c.isNoon);
    EXPECT_EQ(v.min, c.min);
    EXPECT_EQ(v.invertMin, c.invertMin);
    EXPECT_EQ(v.halfMin, c.halfMin);
    EXPECT_EQ(v.hour, c.hour);
    EXPECT_EQ(v.halfHour, c.halfHour);
    EXPECT_EQ(v.plusHour, c.plusHour);
  }
}

TEST(TimeValuesTest, AnglesThatAreNoClockFitNoRule) {
  AudioFormat anyTime;
  anyTime.hours = {0, 23};
  anyTime.minutes = {0, 59};
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const TimeValues notANumber = TimeValues::FromAngles(nan, nan, true);
  EXPECT_FALSE(anyTime.Fits(notANumber.hour, notANumber.min));
  const float huge = std::numeric_limits<float>::infinity();
  const TimeValues infinite = TimeValues::FromAngles(huge, -huge, false);
  EXPECT_FALSE(anyTime.Fits(infinite.hour, infinite.min));
  EXPECT_GT(infinite.invertMin, -2000000) << "no overflow on the way";
}

TEST(TimeValuesTest, ClipNamesGetPlainDecimalsInTheirOrder) {
  // 11:05: the next hour is 12 and the minute has no leading zero.
  EXPECT_EQ(TimeValues::FromAngles(30, 330, false).FillClipName("hh+_MM"), "12_5");
  // "hh+" goes before "hh" and "MM/", "MM+" before "MM", so none eats another.
  const TimeValues quarterToFourPm = TimeValues::FromAngles(270, 90, true);
  EXPECT_EQ(quarterToFourPm.FillClipName("hh+|hh|HH|MM/|MM+|MM"), "4|3|15|15|15|45");
  EXPECT_EQ(quarterToFourPm.FillClipName("hhhh+"), "34");
  EXPECT_EQ(quarterToFourPm.FillClipName("oclock"), "oclock");
}

TEST(AudioFormatTest, FirstFittingRowWins) {
  const auto table = AudioFormat::ParseTable(nlohmann::ordered_json::parse(R"({
    "AMPMSimple": [
      {"hours": [0, 11], "minutes": [15, 15], "sounds": ["first"]},
      {"hours": [0, 11], "minutes": [0, 59], "sounds": ["second"]},
      {"hours": [3], "minutes": [0, 59], "sounds": ["broken"]}
    ]})"));
  const auto& rows = table.at("AMPMSimple");
  const AudioFormat* quarterPast =
      AudioFormat::FirstFitting(rows, TimeValues::FromAngles(90, 90, false));
  ASSERT_NE(quarterPast, nullptr);
  EXPECT_EQ(quarterPast->sounds.at(0), "first");
  const AudioFormat* twenty =
      AudioFormat::FirstFitting(rows, TimeValues::FromAngles(120, 90, false));
  ASSERT_NE(twenty, nullptr);
  EXPECT_EQ(twenty->sounds.at(0), "second");
  EXPECT_EQ(AudioFormat::FirstFitting(rows, TimeValues::FromAngles(0, 0, true)), nullptr)
      << "15:00 is outside every row";
}

TEST(AudioFormatTest, MalformedRowsAreRefusedWithTheirPlace) {
  const char* bad[] = {
      R"({"_24Hour": [{"hours": "0-23"}]})",
      R"({"_24Hour": [{"hours": [0, 1.5]}]})",
      R"({"_24Hour": [{"minutes": [0, 4294967296]}]})",
      R"({"_24Hour": [{"sounds": "one"}]})",
      R"({"_24Hour": [{"sounds": [1]}]})",
      R"({"_24Hour": [{"text": 3}]})",
      R"({"_24Hour": [7]})",
      R"({"_24Hour": {}})",
      R"([])",
  };
  for (const char* json : bad) {
    EXPECT_THROW(AudioFormat::ParseTable(nlohmann::ordered_json::parse(json)), std::runtime_error)
        << json;
  }
  try {
    AudioFormat::ParseTable(
        nlohmann::ordered_json::parse(R"({"StopTime": [{"hours": [0, 11]}, {"hours": ["x"]}]})"));
    FAIL();
  } catch (const std::runtime_error& error) {
    EXPECT_NE(std::string(error.what()).find("rule 1 of \"StopTime\""), std::string::npos)
        << error.what();
  }
}

TEST(AudioFormatTest, PhraseRowsNeedNoHoursOrMinutes) {
  const auto table = AudioFormat::ParseTable(nlohmann::ordered_json::parse(
      R"({"General": [{"text": "TimeSet", "sounds": ["set", "%s"]}]})"));
  const AudioFormat& row = table.at("General").at(0);
  EXPECT_EQ(row.text, "TimeSet");
  EXPECT_TRUE(row.hours.empty());
  EXPECT_FALSE(row.Fits(0, 0));
}

}  // namespace
