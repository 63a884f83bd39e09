#include "games/clock/clock_face_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <ostream>
#include <set>
#include <string>
#include <vector>

#include "engine/core/random.h"

namespace {

// A clock time the way a child reads it: hour 1..12, minute 0..59.
struct Time {
  int hour;
  int minute;
  bool pm = false;

  bool operator==(const Time&) const = default;
  friend std::ostream& operator<<(std::ostream& out, const Time& t) {
    return out << t.hour << ":" << t.minute << (t.pm ? " PM" : " AM");
  }
};

ClockAngles AnglesOf(Time t) {
  return ClockFaceModel::MakeTime(6.0f * static_cast<float>(t.minute),
                                  30.0f * static_cast<float>(t.hour % 12), t.pm);
}

ClockFaceModel ClockAt(Time t, PmCarry carry = PmCarry::Toggles) {
  ClockFaceModel clock(carry);
  clock.SetTime(AnglesOf(t), t.pm);
  return clock;
}

Time ShownTime(const ClockFaceModel& clock) {
  const ClockAngles& a = clock.finalAngle();
  const int hour = static_cast<int>(std::floor(a[ClockFaceModel::kHour] / 30.0f));
  return {hour == 0 ? 12 : hour, static_cast<int>(std::floor(a[ClockFaceModel::kMinute] / 6.0f)),
          clock.isNoon()};
}

// The three parts of the shown clock that follow from minute, hour and PM flag must agree.
void ExpectConsistent(const ClockFaceModel& clock) {
  const ClockAngles& a = clock.finalAngle();
  EXPECT_FLOAT_EQ(a[ClockFaceModel::kHourShare], a[ClockFaceModel::kMinute] * 30.0f / 360.0f);
  EXPECT_FLOAT_EQ(a[ClockFaceModel::kDial], ClockFaceModel::DialAngle(a, clock.isNoon()));
  EXPECT_GE(a[ClockFaceModel::kMinute], 0.0f);
  EXPECT_LT(a[ClockFaceModel::kMinute], 360.0f);
  EXPECT_GE(a[ClockFaceModel::kHour], 0.0f);
  EXPECT_LE(a[ClockFaceModel::kHour], 330.0f);
}

// A touch two world units from the centre in the direction of a clock angle.
engine::Vec2 TouchAt(float degrees) {
  const float radians = degrees * engine::kDegToRad;
  return {2.0f * std::sin(radians), 2.0f * std::cos(radians)};
}

// Leaves `clock` showing `shown` with the given hand chosen, as after an earlier touch on it.
void ChooseHandThenShow(ClockFaceModel& clock, bool minuteHand, Time shown) {
  clock.SetTime(AnglesOf({6, 15}), false);
  clock.TakeHand(TouchAt(minuteHand ? 90.0f : 187.5f));
  clock.SetTime(AnglesOf(shown), shown.pm);
}

// --- minute step ---

struct StepCase {
  Time from;
  Time to;
  float dial;
};

class MinuteStepTest : public ::testing::TestWithParam<StepCase> {};

TEST_P(MinuteStepTest, OneStepAdvancesOneMinuteAndCarriesTheHour) {
  const StepCase& c = GetParam();
  ClockFaceModel clock = ClockAt(c.from);
  clock.SetCount(1);
  EXPECT_EQ(clock.Step(), ClockFaceModel::StepResult::Moved);
  EXPECT_EQ(ShownTime(clock), c.to);
  EXPECT_FLOAT_EQ(clock.finalAngle()[ClockFaceModel::kDial], c.dial);
  ExpectConsistent(clock);
}

INSTANTIATE_TEST_SUITE_P(
    Carries, MinuteStepTest,
    ::testing::Values(StepCase{{11, 59, false}, {12, 0, true}, 180.0f},
                      StepCase{{11, 59, true}, {12, 0, false}, 0.0f},
                      StepCase{{12, 59, false}, {1, 0, false}, 15.0f},
                      StepCase{{12, 59, true}, {1, 0, true}, 195.0f},
                      StepCase{{3, 59, false}, {4, 0, false}, 60.0f},
                      StepCase{{3, 10, true}, {3, 11, true}, 180.0f + (90.0f + 5.5f) / 2.0f}));

TEST(ClockFaceModelTest, MinuteStepAtElevenFiftyNineGivesNoonExactly) {
  ClockFaceModel clock = ClockAt({11, 59, false});
  clock.SetCount(1);
  clock.Step();
  EXPECT_EQ(clock.finalAngle(), (ClockAngles{0.0f, 0.0f, 0.0f, 180.0f}));
  EXPECT_TRUE(clock.isNoon());
}

// The next minute is 6 * round((m + 6) / 6): a hand resting on a half minute snaps to the even
// neighbour.
TEST(ClockFaceModelTest, MinuteStepFromAHalfMinuteRoundsToTheEvenMinute) {
  struct Case {
    float from;
    float to;
  };
  for (const Case& c : {Case{3.0f, 12.0f}, Case{9.0f, 12.0f}, Case{15.0f, 24.0f},
                        Case{21.0f, 24.0f}, Case{357.0f, 0.0f}}) {
    ClockFaceModel clock;
    clock.SetTime({c.from, 60.0f, 0.0f, 0.0f}, false);
    clock.SetCount(1);
    clock.Step();
    EXPECT_FLOAT_EQ(clock.finalAngle()[ClockFaceModel::kMinute], c.to) << "from " << c.from;
  }
}

TEST(ClockFaceModelTest, RoundHalfEvenSendsHalvesToTheEvenNeighbour) {
  struct Case {
    float in;
    float out;
  };
  for (const Case& c :
       {Case{0.5f, 0.0f}, Case{1.5f, 2.0f}, Case{2.5f, 2.0f}, Case{3.5f, 4.0f}, Case{59.5f, 60.0f},
        Case{-0.5f, 0.0f}, Case{-1.5f, -2.0f}, Case{2.4999998f, 2.0f}, Case{2.5000002f, 3.0f}}) {
    EXPECT_EQ(ClockFaceModel::RoundHalfEven(c.in), c.out) << c.in;
  }
}

TEST(ClockFaceModelTest, ARunOfNStepsMovesNMinutesThenEndsLeavingMinusOne) {
  ClockFaceModel clock = ClockAt({12, 0, false});
  clock.SetCount(3);
  std::vector<ClockFaceModel::StepResult> results;
  for (int i = 0; i < 5; ++i) results.push_back(clock.Step());
  using R = ClockFaceModel::StepResult;
  EXPECT_EQ(results, (std::vector<R>{R::Moved, R::Moved, R::Moved, R::Ended, R::Ended}));
  EXPECT_EQ(ShownTime(clock), (Time{12, 3, false}));
  EXPECT_FALSE(clock.isAnimating());
}

TEST(ClockFaceModelTest, TheStepAfterTheLastLeavesCountAtMinusOne) {
  ClockFaceModel clock;
  clock.SetCount(1);
  clock.Step();
  EXPECT_EQ(clock.count(), 0);
  EXPECT_EQ(clock.Step(), ClockFaceModel::StepResult::Ended);
  EXPECT_EQ(clock.count(), -1);
}

TEST(ClockFaceModelTest, AClockWithoutHalfOfTheDayOnlyMovesTheHourAtTwelve) {
  ClockFaceModel clock = ClockAt({11, 59, false}, PmCarry::Ignored);
  clock.SetCount(1);
  clock.Step();
  EXPECT_EQ(ShownTime(clock), (Time{12, 0, false}));
}

TEST(ClockFaceModelTest, TwentyFourHoursOfStepsComeBackToTheSameClock) {
  ClockFaceModel clock = ClockAt({7, 13, true});
  const ClockAngles start = clock.finalAngle();
  clock.SetCount(24 * 60);
  int pmToggles = 0;
  bool pm = clock.isNoon();
  while (clock.Step() == ClockFaceModel::StepResult::Moved) {
    ExpectConsistent(clock);
    if (clock.isNoon() != pm) ++pmToggles;
    pm = clock.isNoon();
  }
  EXPECT_EQ(clock.finalAngle(), start);
  EXPECT_TRUE(clock.isNoon());
  EXPECT_EQ(pmToggles, 2);
}

// --- travel ---

struct TravelCase {
  std::string name;
  Time shown;
  Time target;
  bool pm;
  TravelWrap wrap;
  std::int32_t minutes;
};

class TravelCountTest : public ::testing::TestWithParam<TravelCase> {};

TEST_P(TravelCountTest, CountsTheMinutesToTheTarget) {
  const TravelCase& c = GetParam();
  EXPECT_EQ(ClockFaceModel::TravelCount(AnglesOf(c.shown), AnglesOf(c.target), c.pm, c.wrap),
            c.minutes);
}

INSTANTIATE_TEST_SUITE_P(
    WrapRules, TravelCountTest,
    ::testing::Values(
        TravelCase{"SameTimeAmStays", {10, 30}, {10, 30}, false, TravelWrap::NotLaterIfPm, 0},
        TravelCase{"SameTimePmTurns", {10, 30}, {10, 30}, true, TravelWrap::NotLaterIfPm, 720},
        TravelCase{"NoonToThree", {12, 0}, {3, 0}, false, TravelWrap::NotLaterIfPm, 180},
        TravelCase{"FiveMinutesAm", {12, 0}, {12, 5}, false, TravelWrap::NotLaterIfPm, 5},
        TravelCase{"FiveMinutesNotLater", {12, 0}, {12, 5}, false, TravelWrap::NotLater, 725},
        TravelCase{"EarlierAmGoesBack", {4, 0}, {2, 0}, false, TravelWrap::NotLaterIfPm, -120},
        TravelCase{"EarlierPmTurnsForward", {4, 0}, {2, 0}, true, TravelWrap::NotLaterIfPm, 600},
        TravelCase{
            "LaterPmNotEarlierTurns", {12, 0}, {3, 0}, true, TravelWrap::NotEarlierIfPm, 900},
        TravelCase{"LaterAmNotEarlier", {12, 0}, {3, 0}, false, TravelWrap::NotEarlierIfPm, 180},
        TravelCase{"EarlierPmNotEarlier", {4, 0}, {2, 0}, true, TravelWrap::NotEarlierIfPm, -120},
        TravelCase{"ToThreeTwentyFive", {12, 0}, {3, 25}, false, TravelWrap::NotLater, 205},
        TravelCase{"MinuteBehindBorrows", {11, 55}, {3, 15}, false, TravelWrap::NotLater, 200},
        TravelCase{"SameHourLaterMinute", {3, 15}, {3, 30}, false, TravelWrap::NotLater, 735},
        TravelCase{"SameHourEarlierMinute", {3, 30}, {3, 15}, false, TravelWrap::NotLater, 705},
        TravelCase{"SameTimeNotLater", {3, 15}, {3, 15}, false, TravelWrap::NotLater, 720}),
    [](const auto& info) { return info.param.name; });

TEST(ClockFaceModelTest, ATravelTargetPastAFullTurnCountsByItsDifference) {
  ClockAngles target = AnglesOf({10, 0});
  target[ClockFaceModel::kHour] += 360.0f;  // 10 + 12 hours, as a game adding hours builds it
  EXPECT_EQ(ClockFaceModel::TravelCount(AnglesOf({8, 0}), target, false, TravelWrap::NotLater),
            (2 + 12) * 60);
}

TEST(ClockFaceModelTest, ATravelArrivesAtTheTargetAndThePmFlagFollowsTheCarries) {
  ClockFaceModel clock = ClockAt({10, 40, false});
  ASSERT_TRUE(clock.StartTravel(AnglesOf({2, 15, false}), false, TravelWrap::NotLater));
  EXPECT_EQ(clock.count(), 3 * 60 + 35);
  while (clock.Step() == ClockFaceModel::StepResult::Moved) {
  }
  EXPECT_EQ(ShownTime(clock), (Time{2, 15, true}));
}

TEST(ClockFaceModelTest, ATravelIsRefusedWhileARunIsGoing) {
  ClockFaceModel clock = ClockAt({12, 0, false});
  clock.SetCount(10);
  EXPECT_FALSE(clock.StartTravel(AnglesOf({3, 0}), false, TravelWrap::NotLater));
  EXPECT_EQ(clock.count(), 10);
}

TEST(ClockFaceModelTest, ATravelOfNoMinutesEndsAtTheFirstStepWithoutMoving) {
  ClockFaceModel clock = ClockAt({10, 30, false});
  ASSERT_TRUE(clock.StartTravel(AnglesOf({10, 30}), false, TravelWrap::NotLaterIfPm));
  EXPECT_EQ(clock.Step(), ClockFaceModel::StepResult::Ended);
  EXPECT_EQ(ShownTime(clock), (Time{10, 30, false}));
}

// --- dragging ---

struct DragCase {
  std::string name;
  Time from;
  bool minuteHand;
  float touchDegrees;
  Time to;
};

class DragTest : public ::testing::TestWithParam<DragCase> {};

TEST_P(DragTest, TheDraggedHandSnapsAndCarries) {
  const DragCase& c = GetParam();
  ClockFaceModel clock;
  ChooseHandThenShow(clock, c.minuteHand, c.from);
  ASSERT_EQ(clock.isMinute(), c.minuteHand);
  EXPECT_TRUE(clock.MoveHand(TouchAt(c.touchDegrees)));
  EXPECT_EQ(ShownTime(clock), c.to);
  ExpectConsistent(clock);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, DragTest,
    ::testing::Values(
        DragCase{"MinuteBackOverTwelve", {2, 2, false}, true, 348.0f, {1, 58, false}},
        DragCase{"MinuteBackFromNoon", {12, 2, true}, true, 348.0f, {11, 58, false}},
        DragCase{"MinuteBackFromMidnight", {12, 2, false}, true, 348.0f, {11, 58, true}},
        DragCase{"MinuteForwardToNoon", {11, 55, false}, true, 1.0f, {12, 0, true}},
        DragCase{"MinuteForwardOverTwelve", {4, 57, true}, true, 12.0f, {5, 2, true}},
        DragCase{"MinuteJumpFromFarMovesNoHour", {2, 50, false}, true, 30.0f, {2, 5, false}},
        DragCase{"MinuteSnapsToNearest", {2, 10, false}, true, 92.9f, {2, 15, false}},
        DragCase{"MinuteSnapsUpToTwelve", {2, 58, false}, true, 358.0f, {3, 0, false}},
        DragCase{"HourElevenToTwelve", {11, 20, false}, false, 2.0f, {12, 20, true}},
        DragCase{"HourElevenToOne", {11, 20, false}, false, 31.0f, {1, 20, true}},
        DragCase{"HourTwelveToOne", {12, 20, true}, false, 31.0f, {1, 20, true}},
        DragCase{"HourOneToEleven", {1, 0, true}, false, 328.0f, {11, 0, false}},
        DragCase{"HourTwelveToEleven", {12, 20, true}, false, 332.0f, {11, 20, false}},
        DragCase{"HourThreeToFour", {3, 40, false}, false, 138.0f, {4, 40, false}}),
    [](const auto& info) { return info.param.name; });

// The hour hand is drawn the minute share past its hour: a finger dropped where the target
// time's hand stands must give that hour, for every minute a level can ask.
TEST(ClockFaceModelTest, TheHourHandDroppedWhereTheTargetsHandIsDrawnSetsTheTarget) {
  const std::vector<std::vector<int>> levelMinutes = {
      {0}, {0, 30}, {0, 15, 30, 45}, {0, 5, 10, 25, 35, 50, 55}, {1, 14, 29, 31, 44, 56, 59}};
  for (const std::vector<int>& minutes : levelMinutes) {
    for (int minute : minutes) {
      for (int hour = 1; hour <= 12; ++hour) {
        ClockFaceModel clock;
        const Time from{hour % 12 + 6, minute, false};
        ChooseHandThenShow(clock, false, from);
        const ClockAngles target = AnglesOf({hour, minute});
        clock.MoveHand(TouchAt(target[ClockFaceModel::kHour] + target[ClockFaceModel::kHourShare]));
        EXPECT_EQ(ShownTime(clock).hour, hour) << hour << ":" << minute;
        EXPECT_EQ(ShownTime(clock).minute, minute);
      }
    }
  }
}

TEST(ClockFaceModelTest, AtFiftySixPastTheHourHandByTheThreeReadsTwo) {
  ClockFaceModel clock;
  ChooseHandThenShow(clock, false, {5, 56, false});
  clock.MoveHand(TouchAt(90.0f));
  EXPECT_EQ(ShownTime(clock), (Time{2, 56, false}));
}

TEST(ClockFaceModelTest, TheDraggedHourHandKeepsTheMinuteShare) {
  ClockFaceModel clock = ClockAt({3, 30, false});
  clock.TakeHand(TouchAt(105.0f));
  ASSERT_FALSE(clock.isMinute());
  clock.MoveHand(TouchAt(182.0f));
  EXPECT_FLOAT_EQ(clock.finalAngle()[ClockFaceModel::kHour], 180.0f);
  EXPECT_FLOAT_EQ(clock.finalAngle()[ClockFaceModel::kHourShare], 15.0f);
  EXPECT_FLOAT_EQ(clock.finalAngle()[ClockFaceModel::kDial], (180.0f + 15.0f) / 2.0f);
}

TEST(ClockFaceModelTest, ATouchAtOrNearTheCentreMovesNoHand) {
  for (engine::Vec2 touch : {engine::Vec2{0.0f, 0.0f}, engine::Vec2{0.1f, 0.0f},
                             engine::Vec2{0.0f, -0.1f}, engine::Vec2{-0.05f, 0.05f}}) {
    for (bool minuteHand : {true, false}) {
      ClockFaceModel clock;
      ChooseHandThenShow(clock, minuteHand, {4, 40, true});
      const ClockAngles before = clock.finalAngle();
      EXPECT_FALSE(clock.MoveHand(touch)) << touch.x << "," << touch.y;
      EXPECT_EQ(clock.finalAngle(), before);
      EXPECT_TRUE(clock.isNoon());
    }
  }
  ClockFaceModel clock;
  ChooseHandThenShow(clock, true, {4, 40, true});
  EXPECT_TRUE(clock.MoveHand({0.0f, 0.11f}));
  EXPECT_EQ(ShownTime(clock), (Time{4, 0, true}));
}

struct TakeCase {
  std::string name;
  Time shown;
  float touchDegrees;
  bool before;
  bool after;
};

class TakeHandTest : public ::testing::TestWithParam<TakeCase> {};

TEST_P(TakeHandTest, ChoosesTheHandNearTheTouch) {
  const TakeCase& c = GetParam();
  ClockFaceModel clock;
  ChooseHandThenShow(clock, c.before, c.shown);
  ASSERT_EQ(clock.isMinute(), c.before);
  clock.TakeHand(TouchAt(c.touchDegrees));
  EXPECT_EQ(clock.isMinute(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Hands, TakeHandTest,
    ::testing::Values(TakeCase{"BothNearTwelveMinuteWins", {12, 1}, 358.0f, false, true},
                      TakeCase{"HourNearTwelve", {12, 15}, 5.0f, true, false},
                      TakeCase{"MinuteAtNinety", {6, 15}, 80.0f, false, true},
                      TakeCase{"HourAtSix", {6, 15}, 200.0f, true, false},
                      TakeCase{"BothNearMinuteWins", {3, 15}, 95.0f, false, true},
                      TakeCase{"NowhereKeepsMinute", {6, 15}, 300.0f, true, true},
                      TakeCase{"NowhereKeepsHour", {6, 15}, 300.0f, false, false},
                      TakeCase{"NearTwelveNoHandKeeps", {6, 15}, 3.0f, false, false},
                      TakeCase{"InsideOffSet", {6, 15}, 104.9f, false, true},
                      TakeCase{"JustPastOffSet", {6, 15}, 105.5f, false, false}),
    [](const auto& info) { return info.param.name; });

TEST(ClockFaceModelTest, TheOffSetWidensTheReachOfAHand) {
  ClockFaceModel clock = ClockAt({6, 15});
  clock.TakeHand(TouchAt(200.0f));  // hour hand
  clock.TakeHand(TouchAt(120.0f));
  EXPECT_FALSE(clock.isMinute());
  clock.SetOffSet(40);
  clock.TakeHand(TouchAt(120.0f));
  EXPECT_TRUE(clock.isMinute());
}

TEST(ClockFaceModelTest, TouchAnglesRunClockwiseFromTwelve) {
  struct Case {
    engine::Vec2 touch;
    float degrees;
  };
  for (const Case& c : {Case{{0, 1}, 0.0f}, Case{{1, 0}, 90.0f}, Case{{0, -1}, 180.0f},
                        Case{{-1, 0}, 270.0f}, Case{{1, 1}, 45.0f}, Case{{-1, 1}, 315.0f}}) {
    EXPECT_NEAR(ClockFaceModel::TouchAngle(c.touch), c.degrees, 1e-4f);
  }
}

// --- sky ---

TEST(ClockFaceModelTest, NightOverlayFadesAtDawnAndDusk) {
  struct Case {
    float dial;
    float alpha;
  };
  for (const Case& c :
       {Case{0.0f, 1.0f}, Case{40.0f, 1.0f}, Case{81.9f, 1.0f}, Case{82.0f, 1.0f},
        Case{90.0f, 0.5f}, Case{94.0f, 0.25f}, Case{98.0f, 0.0f}, Case{98.1f, 0.0f},
        Case{180.0f, 0.0f}, Case{261.9f, 0.0f}, Case{262.0f, 0.0f}, Case{270.0f, 0.5f},
        Case{278.0f, 1.0f}, Case{278.1f, 1.0f}, Case{300.0f, 1.0f}, Case{359.75f, 1.0f}}) {
    EXPECT_FLOAT_EQ(ClockFaceModel::NightAlpha(c.dial), c.alpha) << "dial " << c.dial;
  }
}

TEST(ClockFaceModelTest, TheDialTurnsOnceADay) {
  struct Case {
    Time time;
    float dial;
  };
  for (const Case& c :
       {Case{{12, 0, false}, 0.0f}, Case{{5, 28, false}, 82.0f}, Case{{6, 0, false}, 90.0f},
        Case{{6, 32, false}, 98.0f}, Case{{12, 0, true}, 180.0f}, Case{{6, 0, true}, 270.0f},
        Case{{11, 58, true}, 359.5f}}) {
    EXPECT_FLOAT_EQ(AnglesOf(c.time)[ClockFaceModel::kDial], c.dial) << c.time;
  }
}

// --- new times ---

struct LevelCase {
  std::int32_t clockLevel;
  float step;
  int values;
};

class NewMinuteTest : public ::testing::TestWithParam<LevelCase> {};

TEST_P(NewMinuteTest, NewTimesStayOnTheirStepsAndReachEveryOne) {
  const LevelCase& c = GetParam();
  engine::Random::InitState(20240501u);
  std::set<float> seen;
  for (int i = 0; i < 2000; ++i) {
    const float minute = ClockFaceModel::NewMinuteAngle(c.clockLevel);
    ASSERT_GE(minute, 0.0f);
    ASSERT_LT(minute, 360.0f);
    ASSERT_EQ(std::fmod(minute, c.step), 0.0f) << minute;
    seen.insert(minute);
  }
  EXPECT_EQ(static_cast<int>(seen.size()), c.values);
}

INSTANTIATE_TEST_SUITE_P(Levels, NewMinuteTest,
                         ::testing::Values(LevelCase{0, 360.0f, 1}, LevelCase{1, 180.0f, 2},
                                           LevelCase{2, 90.0f, 4}, LevelCase{3, 30.0f, 12},
                                           LevelCase{4, 6.0f, 60}, LevelCase{5, 360.0f, 1},
                                           LevelCase{-1, 360.0f, 1}));

TEST(ClockFaceModelTest, ANewTimeDerivesItsShareAndDial) {
  EXPECT_EQ(ClockFaceModel::MakeTime(270.0f, 90.0f, true),
            (ClockAngles{270.0f, 90.0f, 22.5f, 180.0f + (90.0f + 22.5f) / 2.0f}));
}

}  // namespace
