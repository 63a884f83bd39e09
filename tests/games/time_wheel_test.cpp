#include "games/tell_the_time/time_wheel.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/prefs.h"
#include "games/tell_the_time/am_pm_wheel.h"
#include "services/language/language_setting.h"
#include "support/test_runtime.h"

namespace {

// World units of finger travel that move a drum by `units`.
float FingerFor(float units) {
  return units / TimeWheel::kDragGain;
}

// Turns the wheel by whole cells with the finger (up positive) and lets go at rest.
void TurnCells(TimeWheel& wheel, int cells) {
  wheel.Drag(FingerFor(TimeWheel::kCellStep * static_cast<float>(cells)));
  wheel.Release();
}

TEST(TimeWheelTest, LabelsWrapWithoutNegativeOrZeroHours) {
  struct Case {
    TimeWheel::Kind kind;
    int start;
    int cells;
    std::string middle;
  };
  for (const Case& c : {
           Case{TimeWheel::Kind::Hour12, 1 - 2, -1, "12"},  // 1, turned down
           Case{TimeWheel::Kind::Hour12, 12 - 2, 1, "01"},  // 12, turned up
           Case{TimeWheel::Kind::Minute, 59 - 2, 1, "00"},
           Case{TimeWheel::Kind::Minute, 0 - 2, -1, "59"},
           Case{TimeWheel::Kind::Hour24, 23 - 2, 1, "00"},
           Case{TimeWheel::Kind::Hour24, 0 - 2, -1, "23"},
           // A long drag down never shows a negative number.
           Case{TimeWheel::Kind::Minute, 3 - 2, -130, "53"},
           Case{TimeWheel::Kind::Hour12, 2 - 2, -27, "11"},
       }) {
    TimeWheel wheel(c.kind);
    wheel.Fill(c.start);
    TurnCells(wheel, c.cells);
    EXPECT_EQ(wheel.Label(TimeWheel::kMiddle), c.middle) << c.start + 2 << " by " << c.cells;
    for (int cell = 0; cell < TimeWheel::kCells; ++cell) {
      EXPECT_NE(wheel.Label(cell).front(), '-');
      if (c.kind == TimeWheel::Kind::Hour12) {
        EXPECT_NE(wheel.Label(cell), "00");
      }
    }
  }
}

TEST(TimeWheelTest, ATwelveHourWheelWithTwoInTheMiddleHasTwelveAboveOne) {
  TimeWheel wheel(TimeWheel::Kind::Hour12);
  wheel.Fill(0);
  EXPECT_EQ(wheel.Label(0), "12");
  EXPECT_EQ(wheel.Label(1), "01");
  EXPECT_EQ(wheel.Label(2), "02");
  EXPECT_EQ(wheel.Chosen(), 2);
}

TEST(TimeWheelTest, LettingGoSnapsByOneCellOnlyPastTheThresholds) {
  struct Case {
    float units;
    int shift;
  };
  for (const Case& c : {Case{121, 1}, Case{120, 0}, Case{0, 0}, Case{-121, 0}, Case{-150, 0},
                        Case{-151, -1}, Case{269, 1}, Case{-269, -1}}) {
    TimeWheel wheel(TimeWheel::Kind::Minute);
    wheel.Fill(28);
    EXPECT_FALSE(wheel.Drag(FingerFor(c.units)));
    wheel.Release();
    EXPECT_EQ(wheel.Chosen(), 30 + c.shift) << c.units;
    EXPECT_EQ(wheel.height(), 0.0f);
  }
}

TEST(TimeWheelTest, TurningStepsOneCellPerCellStepAndKeepsTheRemainder) {
  TimeWheel wheel(TimeWheel::Kind::Minute);
  wheel.Fill(8);
  EXPECT_TRUE(wheel.Drag(FingerFor(2.0f * TimeWheel::kCellStep + 50.0f)));
  EXPECT_EQ(wheel.Chosen(), 12);
  EXPECT_NEAR(wheel.height(), 50.0f, 0.01f);
  EXPECT_TRUE(wheel.Drag(FingerFor(-400.0f)));
  EXPECT_EQ(wheel.Chosen(), 11);
  EXPECT_NEAR(wheel.height(), -80.0f, 0.01f);
}

TEST(TimeWheelTest, CellsSquashTowardsTheDrumsEdges) {
  TimeWheel wheel(TimeWheel::Kind::Minute);
  const float rest[] = {0.0f, 0.7071f, 1.0f, 0.7071f, 0.0f};
  for (int cell = 0; cell < TimeWheel::kCells; ++cell)
    EXPECT_NEAR(wheel.CellScale(cell), rest[cell], 1e-4f) << cell;
  wheel.Drag(FingerFor(-100.0f));
  EXPECT_GT(wheel.CellScale(1), 0.7071f);
  EXPECT_EQ(wheel.CellScale(4), 0.0f);
}

TEST(AmPmWheelTest, TheHalfOfTheDayChangesOnlyPastTheThresholds) {
  testing_support::TestRuntime runtime;
  engine::Prefs::SetInt("Language", 0);  // English
  LanguageSetting::initJsonTranslationFile();
  struct Case {
    bool pm;
    float units;
    bool after;
  };
  for (const Case& c : {Case{false, 121, true}, Case{false, 120, false}, Case{true, -150, true},
                        Case{true, -151, false}, Case{false, -400, false}, Case{true, 900, true}}) {
    AmPmWheel wheel;
    if (c.pm) {
      wheel.Drag(FingerFor(200));
      wheel.Release();
    }
    wheel.Drag(FingerFor(c.units));
    EXPECT_LE(std::abs(wheel.height()), TimeWheel::kCellStep);
    wheel.Release();
    EXPECT_EQ(wheel.pm(), c.after) << c.pm << " " << c.units;
    EXPECT_EQ(wheel.Label(AmPmWheel::kMiddle), c.after ? "PM" : "AM");
  }
}

}  // namespace
