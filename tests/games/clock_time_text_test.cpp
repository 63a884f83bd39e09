#include "games/clock/clock_time_text.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/prefs.h"
#include "games/clock/clock_mode.h"
#include "services/language/language_setting.h"
#include "support/test_runtime.h"

namespace {

struct TextCase {
  float minuteAngle;
  float hourAngle;
  bool pm;
  ClockMode mode;
  std::string hour;
  std::string minute;
  std::string amPm;
};

class ClockTimeTextTest : public ::testing::TestWithParam<TextCase> {
 protected:
  void SetUp() override {
    engine::Prefs::SetInt("Language", 0);  // English
    LanguageSetting::initJsonTranslationFile();
  }
  testing_support::TestRuntime runtime_;
};

TEST_P(ClockTimeTextTest, WritesTheDigitsOfTheMode) {
  const TextCase& c = GetParam();
  const ClockAngles angles = ClockFaceModel::MakeTime(c.minuteAngle, c.hourAngle, c.pm);
  EXPECT_EQ(ClockTimeText::HourText(angles, c.pm, c.mode), c.hour);
  EXPECT_EQ(ClockTimeText::MinuteText(angles), c.minute);
  EXPECT_EQ(ClockTimeText::AmPmText(c.pm, c.mode), c.amPm);
}

INSTANTIATE_TEST_SUITE_P(
    Modes, ClockTimeTextTest,
    ::testing::Values(TextCase{0, 0, false, ClockMode::_24Hour, "00", "00", ""},
                      TextCase{0, 0, true, ClockMode::_24Hour, "12", "00", ""},
                      TextCase{354, 330, true, ClockMode::_24Hour, "23", "59", ""},
                      TextCase{30, 30, true, ClockMode::_24Hour, "13", "05", ""},
                      TextCase{0, 0, false, ClockMode::AMPMNormal, "12", "00", "AM"},
                      TextCase{180, 0, true, ClockMode::AMPMNormal, "12", "30", "PM"},
                      TextCase{270, 270, true, ClockMode::AMPMNormal, "09", "45", "PM"},
                      // The simple mode writes the hour as the settings' example does: "1:01".
                      TextCase{6, 30, false, ClockMode::AMPMSimple, "1", "01", ""},
                      TextCase{0, 0, true, ClockMode::AMPMSimple, "12", "00", ""},
                      TextCase{330, 330, true, ClockMode::AMPMSimple, "11", "55", ""},
                      // A target built by adding hours to the shown clock, past a full turn.
                      TextCase{0, 390, false, ClockMode::AMPMNormal, "01", "00", "AM"}));

TEST(ClockModeTest, NamesAndStoredNumbers) {
  struct Case {
    int stored;
    ClockMode mode;
    std::string name;
  };
  for (const Case& c :
       {Case{0, ClockMode::_24Hour, "_24Hour"}, Case{1, ClockMode::AMPMNormal, "AMPMNormal"},
        Case{2, ClockMode::AMPMSimple, "AMPMSimple"}, Case{7, ClockMode::AMPMSimple, "AMPMSimple"},
        Case{-1, ClockMode::AMPMSimple, "AMPMSimple"}}) {
    EXPECT_EQ(ToClockMode(c.stored), c.mode) << c.stored;
    EXPECT_EQ(ClockModeName(ToClockMode(c.stored)), c.name) << c.stored;
  }
}

}  // namespace
