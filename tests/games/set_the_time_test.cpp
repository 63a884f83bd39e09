/*
 * Plays the game of setting a clock to a spoken time, from booting the app through answers and the
 * gift meter to the way home. A Session prepares the runtime, loads the boot scene, stores the
 * child's mode and level and opens the game. Tests then wait for an open question, set the clock,
 * press the check button and read the control's counters. The clock is set either by sweeping a
 * finger over the dial, which goes through touch and physics, or by writing the time into it
 * directly. Angles are degrees clockwise from twelve.
 */
#include "games/set_the_time/set_the_time_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <string>

#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "main/scene_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "games/clock/clock_time_text.h"
#include "games/set_the_time/set_the_time_scene.h"
#include "services/spoken_time/common_used.h"
#include "support/pointer_script.h"
#include "support/recording_analytics.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kMinute = ClockFaceModel::kMinute;
constexpr int kHour = ClockFaceModel::kHour;
// The hour is kept in two parts: kHour is the whole hour and kHourShare is how far the minutes
// push the hand past it, a twelfth of the minute angle. At half past, 180 degrees add 15.
constexpr int kShare = ClockFaceModel::kHourShare;
// Fingers press at this share of the face's radius.
constexpr float kTouchRadius = 0.6f;
constexpr float kFaceRadius = 2.5f;
// The longest single finger move, one minute mark wide. It turns a full round into 60 moves; as
// one move it would end where it began.
constexpr float kDegreesPerMove = 6.0f;

// One run of the app from the app root into "Set the time", driven like a child would.
class Session {
 public:
  explicit Session(ClockMode mode, std::int32_t level = 0, const char* language = "en",
                   std::uint32_t seed = 1234)
      : test(seed), pointer(test) {
    // The order matters: the backend, physics, analytics and stored language are in place before
    // the boot scene builds the app root.
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    engine::Platform::SetAnalytics(analytics);
    // The preference holds the language's index in the catalogue, not its code.
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode(language).Index);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test.runtime().LoadSceneNow("Boot");
    // Written after the boot scene and before the game opens, so that the first question is
    // already drawn for this mode and level.
    GameUserManager::Player().clockMode = static_cast<std::int32_t>(mode);
    GameUserManager::Player().clockLevel = level;
    CommonUsed::loadTimeAudio();
    OpenGame();
  }

  // As the lobby opens a game: the child badge slides away first.
  void OpenGame() {
    CentralControl::Instance()->EnablePlayer(false);
    test.runtime().LoadSceneNow(kSetTheTimeSceneName);
    test.Step();
    // Fetched anew at each opening, so a test that comes back to the game reads the new control.
    control = GameObject::Find("Canvas")->GetComponent<SetTheTimeControl>();
  }

  // All three conditions are needed: isNextQuest turns true while lockCheck still holds the answer
  // back during speech, and the hands may still be spinning.
  bool QuestionOpen() const {
    return control->isNextQuest && !control->lockCheck && !control->clock.isAnimating();
  }

  // Steps until the question has been asked, spoken and the spin has ended.
  bool WaitForOpenQuestion() {
    for (int frame = 0; frame < 60 * 30 && !QuestionOpen(); ++frame) test.Step();
    return QuestionOpen();
  }

  const ClockAngles& Shown() const { return control->clock.finalAngle(); }

  Vec2 ScreenOf(engine::Vec3 world) const {
    return engine::Camera::main()->WorldToScreenPoint(world).xy();
  }
  Vec2 ScreenOf(const GameObject& uiObject) const {
    engine::Vec3 corners[4];
    uiObject.transform().GetWorldCorners(corners);
    // Corners 0 and 2 lie diagonally, so their mean is the middle of the object wherever its pivot
    // is.
    return ScreenOf((corners[0] + corners[2]) * 0.5f);
  }
  // A point on the clock in the direction of `degrees` (clockwise from twelve).
  Vec2 ClockPoint(float degrees, float share = kTouchRadius) const {
    const engine::Transform& centre = control->drag.clickOnClock->transform();
    // Follows the clock's scale in the scene; at scale 1 the usual press is 2.5 * 0.6 = 1.5 units
    // from the centre.
    const float radius = kFaceRadius * centre.lossyScale().x * share;
    const float radians = degrees * engine::kDegToRad;
    // Sine for x and cosine for y put 0 degrees at the top and turn clockwise: 90 degrees gives
    // (radius, 0), which is three o'clock.
    return ScreenOf(centre.position() +
                    engine::Vec3{radius * std::sin(radians), radius * std::cos(radians), 0});
  }

  // Presses at `from`, moves by `sweep` degrees (clockwise when positive) in small steps and
  // lets go.
  void Sweep(float from, float sweep) {
    pointer.Down(ClockPoint(from));
    // The finger meets the hit zone at the next physics step.
    test.Step(2);
    // Rounds up so that no move exceeds the limit: 90 degrees take 15 moves and 91 take 16. At
    // least one move is kept, so a sweep of 0 does not divide by zero below.
    const int moves = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / kDegreesPerMove)));
    for (int i = 1; i <= moves; ++i) pointer.Move(ClockPoint(from + sweep * i / moves));
    pointer.Up(ClockPoint(from + sweep));
  }

  // Where a finger finds the hour hand, which stands between the hours: at half past four it is
  // 120 + 15 = 135.
  float HourHandAngle() const { return Shown()[kHour] + Shown()[kShare]; }

  // Sets the child's clock with the finger alone: the minute hand is parked out of the hour
  // hand's way, the hour hand turned (once more round for the other half of the day), then the
  // minute hand set. No move passes twelve with the minute hand, so no hour is carried.
  void SetClockByHand(float minute, float hour, bool pm, bool halfMatters) {
    const float park = ParkingMinute(Shown()[kHour], hour);
    // Both angles lie within one turn, so the difference may be negative and the hand then goes
    // back instead of passing twelve.
    Sweep(Shown()[kMinute], park - Shown()[kMinute]);
    const float share = park * 30.0f / 360.0f;
    // The parked minute hand pushes the hour hand past its hour, so the finger aims there: with
    // the park at 24 the share is 2, and three o'clock is reached at 92.
    Sweep(HourHandAngle(), hour + share - HourHandAngle());
    // A full round keeps the hour and switches the half. It comes before the minute is set, while
    // the minute hand is still parked out of the way.
    if (halfMatters && control->clock.isNoon() != pm) Sweep(HourHandAngle(), 360.0f);
    Sweep(Shown()[kMinute], minute - Shown()[kMinute]);
  }

  // A minute angle whose hand stays clear of the hour hand at both hours, with a share of the
  // hour below half an hour so that the hour hand snaps to its own hour.
  static float ParkingMinute(float fromHour, float toHour) {
    // Three candidates serve any two whole hours: 24 is ruled out only by the hour at 30, 96 only
    // by 90 and 156 only by 150, so two hours leave at least one.
    for (float park : {24.0f, 96.0f, 156.0f}) {
      const float share = park * 30.0f / 360.0f;
      // From hour 0 to hour 30, a park of 24 has share 2 and is 22 degrees from the first hour but
      // only 8 from the second, so it is refused. A park of 96 has share 8 and is 88 and 58 away,
      // so it is taken.
      const bool clear =
          std::abs(fromHour + share - park) > 20.0f && std::abs(toHour + share - park) > 20.0f;
      if (clear) return park;
    }
    return 24.0f;
  }

  // The half is given apart from the angles, so a test can set the right time in the wrong half.
  void SetClockAtOnce(bool pm) { control->clock.SetTime(control->target, pm); }
  void PressCheck() { pointer.Tap(ScreenOf(*GameObject::Find("Canvas/CheckButton"))); }
  void PressHome() { pointer.Tap(ScreenOf(*GameObject::Find("Canvas/HomeButton"))); }

  // Answers the open question right without dragging.
  void AnswerRight() {
    // A failed ASSERT leaves only this helper: the failure is recorded, but the calling test goes
    // on.
    ASSERT_TRUE(WaitForOpenQuestion());
    SetClockAtOnce(control->noon);
    PressCheck();
  }

  // Must stay declared before the pointer, which is built from it; members are constructed in the
  // order of declaration.
  testing_support::TestRuntime test;
  testing_support::PointerScript pointer;
  std::shared_ptr<testing_support::RecordingAnalytics> analytics =
      std::make_shared<testing_support::RecordingAnalytics>();
  SetTheTimeControl* control = nullptr;
};

TEST(SetTheTimeTest, DraggingTheHandsToTheSpokenTimeAndCheckingIsARightAnswer) {
  Session game(ClockMode::_24Hour, 3);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  SetTheTimeControl& control = *game.control;
  // The hint runs on timers, so at this moment it may be showing, waiting to close or waiting to
  // show. Each of these proves it was started.
  EXPECT_TRUE(control.hintHand->activeSelf() || control.IsInvoking(&GameFrame::CloseHint) ||
              control.IsInvoking(&GameFrame::ShowHintOnce));

  game.SetClockByHand(control.min, control.hour, control.noon, true);
  // Floor drops a small fraction a drag may leave above the mark; a hand that stops short of the
  // mark still fails.
  EXPECT_EQ(std::floor(game.Shown()[kMinute]), control.min);
  EXPECT_EQ(std::floor(game.Shown()[kHour]), control.hour);
  EXPECT_EQ(control.clock.isNoon(), control.noon);
  // The finger on the clock put the hint hand away for good.
  EXPECT_FALSE(control.hintHand->activeSelf());
  EXPECT_FALSE(control.IsInvoking(&GameFrame::ShowHintOnce));

  game.test.StepSeconds(4.0f);
  game.PressCheck();
  EXPECT_EQ(control.corrects, 1);
  EXPECT_EQ(control.wrongs, 0);
  EXPECT_EQ(control.correct->text(), "1");
  EXPECT_FALSE(control.isNextQuest);

  game.test.StepSeconds(1.6f);
  EXPECT_TRUE(control.isNextQuest);
}

TEST(SetTheTimeTest, TheFirstHintPointsAtTheMinuteHandsTip) {
  Session game(ClockMode::AMPMSimple, 4);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  GameObject& hint = *game.control->hintHand;
  for (int frame = 0; frame < 120 && !hint.activeSelf(); ++frame) game.test.Step();
  ASSERT_TRUE(hint.activeSelf());
  const engine::Vec2 local = hint.transform().localPosition().xy();
  // The hint's local position serves as an offset from the dial's centre, so its direction can be
  // compared with the minute hand's angle.
  EXPECT_NEAR(ClockFaceModel::TouchAngle(local), game.Shown()[kMinute], 0.01f);
  // Just past the tip, so the fingertip rests on it.
  EXPECT_GT(local.Length(), 1.8f);
  EXPECT_LT(local.Length(), kFaceRadius + 0.1f);
}

TEST(SetTheTimeTest, TheHourHandTurnedOnceMoreRoundSwitchesTheHalfOfTheDay) {
  Session game(ClockMode::_24Hour);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  const bool before = game.control->clock.isNoon();
  const float hour = game.Shown()[kHour];
  // The hour is the same at both ends because a full turn comes back to it.
  const float park = Session::ParkingMinute(hour, hour);
  game.Sweep(game.Shown()[kMinute], park - game.Shown()[kMinute]);
  game.Sweep(game.HourHandAngle(), 360.0f);
  EXPECT_EQ(game.Shown()[kHour], hour);
  EXPECT_NE(game.control->clock.isNoon(), before);
}

TEST(SetTheTimeTest, TheThirdRightAnswerLightsABulbAndTheGameWaitsForTheMeter) {
  Session game(ClockMode::AMPMSimple);
  game.AnswerRight();
  game.AnswerRight();
  EXPECT_EQ(CompleteCountOf<SetTheTimeControl>(), 2);
  game.AnswerRight();
  EXPECT_EQ(game.control->corrects, 3);
  // The two counters part here: corrects keeps the total of this visit, while the complete count
  // returns to 0 at every third right answer.
  EXPECT_EQ(CompleteCountOf<SetTheTimeControl>(), 0);

  RewardControl* meter = CentralControl::Instance()->Reward();
  game.test.StepSeconds(1.5f);
  EXPECT_TRUE(RewardControl::SceneLock());
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  ASSERT_FALSE(meter->lightBulb.empty());
  EXPECT_TRUE(meter->lightBulb[0]->activeSelf());
  // The next question is held back as long as the meter has the screen; after the five seconds
  // below it is asked.
  EXPECT_FALSE(game.control->isNextQuest);

  game.test.StepSeconds(5.0f);
  EXPECT_FALSE(RewardControl::SceneLock());
  EXPECT_TRUE(game.control->isNextQuest);
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
}

TEST(SetTheTimeTest, TheRightTimeInTheOtherHalfOfTheDayIsWrongAndHintedOnlyInModesWithHalves) {
  struct Case {
    ClockMode mode;
    bool right;
  };
  for (const Case& c : {Case{ClockMode::_24Hour, false}, Case{ClockMode::AMPMNormal, false},
                        Case{ClockMode::AMPMSimple, true}}) {
    SCOPED_TRACE(std::string(ClockModeName(c.mode)));
    Session game(c.mode, 2);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    // A copy, so the later comparison shows that the wrong answer did not draw a new time.
    const ClockAngles target = game.control->target;
    // The angles are right and only the half is turned round, so the half alone decides the
    // result. AMPMSimple does not compare halves and takes it as right.
    game.SetClockAtOnce(!game.control->noon);
    game.PressCheck();
    EXPECT_EQ(game.control->corrects, c.right ? 1 : 0);
    EXPECT_EQ(game.control->wrongs, c.right ? 0 : 1);
    EXPECT_EQ(game.control->hintPanel->activeSelf(), !c.right);
    if (c.right) continue;
    // The same question stays open for another try.
    EXPECT_TRUE(game.control->isNextQuest);
    EXPECT_EQ(game.control->target, target);
    game.pointer.Tap(game.ScreenOf(*GameObject::Find("Canvas/HintPanel/Card/CloseButton")));
    EXPECT_FALSE(game.control->hintPanel->activeSelf());
  }
}

TEST(SetTheTimeTest, AWrongMinuteIsWrongWithoutTheAmPmHint) {
  Session game(ClockMode::_24Hour, 4);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  ClockAngles off = game.control->target;
  // One minute is 6 degrees. Wrapping keeps the angle within a turn: 354 + 6 becomes 0, not 360.
  off[kMinute] = ClockFaceModel::Wrap360(off[kMinute] + 6.0f);
  game.control->clock.SetTime(off, game.control->noon);
  game.PressCheck();
  EXPECT_EQ(game.control->wrongs, 1);
  // The panel explains a wrong half, and here the half is right and only the minute is off.
  EXPECT_FALSE(game.control->hintPanel->activeSelf());
}

TEST(SetTheTimeTest, TheCheckButtonDoesNothingWhileTheQuestionIsSpoken) {
  Session game(ClockMode::AMPMSimple);
  game.test.StepSeconds(1.05f);
  ASSERT_TRUE(game.control->isNextQuest);
  // Together with the line above, confirms that 1.05 seconds lands where the question has been
  // asked but is still being spoken.
  ASSERT_TRUE(game.control->lockCheck);
  // In AMPMSimple the asked half is always the first one, so this sets the right answer. A press
  // that was taken would raise corrects.
  game.SetClockAtOnce(false);
  game.PressCheck();
  EXPECT_EQ(game.control->corrects, 0);
  EXPECT_EQ(game.control->wrongs, 0);
  EXPECT_TRUE(game.control->isNextQuest);
}

TEST(SetTheTimeTest, GoingHomeReturnsToTheLobbyAndTheNextVisitCountsAfresh) {
  Session game(ClockMode::AMPMSimple);
  game.AnswerRight();
  game.AnswerRight();
  game.test.StepSeconds(1.6f);
  game.PressHome();
  EXPECT_TRUE(game.test.StepUntilScene("MainScene"));
  EXPECT_EQ(CompleteCountOf<SetTheTimeControl>(), 0);
  const auto& events = game.analytics->events;
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.name == "GameEnd" && event.parameters.at("GameName") == "Time_SetTheTime";
  }));

  game.OpenGame();
  game.AnswerRight();
  game.AnswerRight();
  game.test.StepSeconds(1.0f);
  // Two answers from the first visit and two from this one would have passed three, so an unlocked
  // screen shows that the count began again.
  EXPECT_FALSE(RewardControl::SceneLock());
  game.AnswerRight();
  game.test.StepSeconds(1.5f);
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
}

TEST(SetTheTimeTest, TheFirstSpinStartsFromMidnightAndEndsBetweenOneAndFiveInTheMorning) {
  for (std::uint32_t seed : {1u, 7u, 42u, 2024u}) {
    SCOPED_TRACE(seed);
    Session game(ClockMode::_24Hour, 0, "en", seed);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    EXPECT_FALSE(game.control->clock.isNoon());
    // Whole-hour angles for one and four o'clock. The minutes are held apart from them, so any
    // time before five still reads at most 120.
    EXPECT_GE(game.Shown()[kHour], 30.0f);
    EXPECT_LE(game.Shown()[kHour], 120.0f);
  }
}

TEST(SetTheTimeTest, SpanishSaysLaUnaAtOneOClockAndLasOtherwiseAndEndsEnElReloj) {
  Session game(ClockMode::_24Hour, 0, "es");
  ASSERT_TRUE(game.WaitForOpenQuestion());
  EXPECT_EQ(game.control->onTheClockTxt->text(), "en el reloj");
  bool sawOne = false;
  bool sawOther = false;
  for (int question = 0; question < 300 && !(sawOne && sawOther); ++question) {
    // Called directly, it draws a new time and rewrites the question's texts, which spares playing
    // each question through.
    game.control->randomTime();
    // The hour angle does not carry the half of the day, so 13:00 counts as one here as well.
    const bool one = game.control->hour == 30.0f;
    (one ? sawOne : sawOther) = true;
    EXPECT_EQ(game.control->setTimeTo->text(), one ? "Pon la" : "Pon las");
  }
  EXPECT_TRUE(sawOne);
  EXPECT_TRUE(sawOther);
}

TEST(SetTheTimeTest, OtherLanguagesAlwaysAskTheSameWayAndWriteNothingAfterTheTime) {
  Session game(ClockMode::AMPMNormal, 0, "en");
  ASSERT_TRUE(game.WaitForOpenQuestion());
  for (int question = 0; question < 40; ++question) {
    game.control->randomTime();
    EXPECT_EQ(game.control->setTimeTo->text(), "Set the clock to");
    EXPECT_EQ(game.control->ampmTxt->text(), game.control->noon ? "PM" : "AM");
  }
  EXPECT_EQ(game.control->onTheClockTxt->text(), "");
}

TEST(SetTheTimeTest, TheTimeToSetIsWrittenInTheChildsClockMode) {
  struct Case {
    ClockMode mode;
    bool amPmShown;
  };
  for (const Case& c : {Case{ClockMode::_24Hour, false}, Case{ClockMode::AMPMNormal, true},
                        Case{ClockMode::AMPMSimple, false}}) {
    SCOPED_TRACE(std::string(ClockModeName(c.mode)));
    Session game(c.mode, 4);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    for (int question = 0; question < 30; ++question) {
      game.control->randomTime();
      const SetTheTimeControl& control = *game.control;
      // The expected text is built from the control's own target and half, so the check is that
      // the display follows the drawn time in this mode.
      EXPECT_EQ(control.display->text(),
                ClockTimeText::HourText(control.target, control.noon, c.mode) + ":" +
                    ClockTimeText::MinuteText(control.target));
      EXPECT_EQ(control.ampmTxt->text().empty(), !c.amPmShown);
      if (c.mode == ClockMode::AMPMSimple) {
        EXPECT_FALSE(control.noon);
      }
    }
  }
}

TEST(SetTheTimeTest, TheChildsLevelSetsTheMinutesOfTheTimesToSet) {
  struct Case {
    std::int32_t level;
    float minuteStep;
  };
  // The step sets which minutes may come up: 360 leaves only the full hour, 180 adds the half
  // hour, 90 gives quarters and 6 gives single minutes.
  for (const Case& c : {Case{0, 360.0f}, Case{1, 180.0f}, Case{2, 90.0f}, Case{4, 6.0f}}) {
    SCOPED_TRACE(c.level);
    Session game(ClockMode::AMPMSimple, c.level);
    ASSERT_TRUE(game.WaitForOpenQuestion());
    bool offTheHour = false;
    for (int question = 0; question < 60; ++question) {
      game.control->randomTime();
      const float minute = game.control->min;
      EXPECT_EQ(std::fmod(minute, c.minuteStep), 0.0f) << minute;
      offTheHour = offTheHour || minute != 0.0f;
    }
    // The remainder check alone would also pass if a level gave nothing but full hours, so higher
    // levels must leave the hour at least once in 60 draws.
    EXPECT_EQ(offTheHour, c.level > 0);
  }
}

TEST(SetTheTimeTest, ATouchThatBeginsOffTheClockNeverTakesItAndTheNextTouchKeepsItsHand) {
  Session game(ClockMode::AMPMSimple);
  ASSERT_TRUE(game.WaitForOpenQuestion());
  SetTheTimeControl& control = *game.control;
  // Off the clock, in a direction where neither hand lies, so the choice stays the hour hand.
  float away = 135.0f;
  // The candidates are 90 degrees apart and a hand rules out only what lies within 20, so two
  // hands leave at least one of the three. The last one that fits is used.
  for (float candidate : {135.0f, 225.0f, 45.0f}) {
    auto farFrom = [&](float hand) {
      // Measures the shorter way round: a hand at 350 and a candidate at 45 give 305, which is
      // really 360 - 305 = 55 degrees.
      const float d = std::abs(ClockFaceModel::Wrap360(hand - candidate));
      return std::min(d, 360.0f - d) > 20.0f;
    };
    if (farFrom(game.Shown()[kMinute]) && farFrom(game.HourHandAngle())) away = candidate;
  }
  const ClockAngles before = game.Shown();
  // The share of 1.45 is beyond the face's radius. The finger then slides onto the dial and across
  // the minute hand, and none of that may take hold of a hand.
  game.pointer.Down(game.ClockPoint(away, 1.45f));
  game.test.Step(2);
  game.pointer.Move(game.ClockPoint(away, 1.0f));
  game.pointer.Move(game.ClockPoint(before[kMinute], 0.6f));
  game.test.Step(3);
  game.pointer.Up(game.ClockPoint(before[kMinute] + 30.0f, 0.6f));
  EXPECT_EQ(game.Shown(), before);
  // isMoving is true although the angles have not changed, so it does not tell that a hand has
  // turned.
  EXPECT_TRUE(control.drag.isMoving);
  EXPECT_FALSE(control.clock.isMinute());

  // Pressing on the minute hand now still moves the hour hand chosen before.
  const float sweep =
      std::abs(ClockFaceModel::Wrap360(before[kMinute] + 90.0f) - before[kHour]) < 30.0f ? 180.0f
                                                                                         : 90.0f;
  // The hour hand follows the finger, so the sweep must end away from its old hour or the last
  // check could not see a change. With the minute at 0 and the hour at 90, a sweep of 90 would end
  // on that hour, so 180 is used.
  game.Sweep(before[kMinute], sweep);
  EXPECT_EQ(game.Shown()[kMinute], before[kMinute]);
  EXPECT_NE(game.Shown()[kHour], before[kHour]);
}

}  // namespace
