/*
 * Drives the stop-the-clock game in a headless app and checks the rules of a round: which time is
 * the target, when a stop is judged, and what speed, language and reward change. Session boots the
 * app root, opens the scene and steps frames by hand, so a test acts by tapping screen points and
 * then reads the control's fields. A round has a fixed order: tap the panel, wait until lockCheck
 * opens, let the minutes run, press stop, then give the panel time to return. The first two tests
 * check the target arithmetic directly and need no Session.
 */
#include "games/stop_the_clock/time_stop_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/platform.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "games/stop_the_clock/stop_the_clock_scene.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "services/spoken_time/common_used.h"
#include "support/pointer_script.h"
#include "support/recording_analytics.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
// Indices into ClockAngles, whose values are degrees: 6 for a minute, 30 for an hour. The hour
// entry holds whole hours and does not creep with the minutes, so 12:10 is hour 0 and minute 60.
constexpr int kMinute = ClockFaceModel::kMinute;
constexpr int kHour = ClockFaceModel::kHour;

// One run of the app from the app root into stop the clock, pressed like a child would.
class Session {
 public:
  // The order matters. Backend, physics and the analytics recorder are in place before a scene
  // loads, the language is stored before Boot so that the app starts in it, and Boot runs before
  // CentralControl::Instance() is used. The game scene gets one frame before its control is looked
  // up. The default seed is fixed, so the random times repeat from run to run.
  explicit Session(const char* language = "en", std::uint32_t seed = 1234)
      : test(seed), pointer(test) {
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    engine::Platform::SetAnalytics(analytics);
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode(language).Index);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test.runtime().LoadSceneNow("Boot");
    CommonUsed::loadTimeAudio();
    CentralControl::Instance()->EnablePlayer(false);
    test.runtime().LoadSceneNow(kStopTheClockSceneName);
    test.Step();
    control = GameObject::Find("Canvas")->GetComponent<TimeStopControl>();
  }

  // Corners 0 and 2 lie opposite each other, so half their sum is the centre of the rectangle
  // wherever its pivot sits. The path must name an object that exists in the loaded scene.
  engine::Vec2 ScreenOf(const char* path) const {
    engine::Vec3 corners[4];
    GameObject::Find(path)->transform().GetWorldCorners(corners);
    return engine::Camera::main()->WorldToScreenPoint((corners[0] + corners[2]) * 0.5f).xy();
  }
  void TapToStart() { pointer.Tap(ScreenOf("Canvas/TapToStart")); }
  void PressStop() { pointer.Tap(ScreenOf("Canvas/StopButton")); }
  // The number counts from one, as in the names of the button objects, while the control's arrays
  // count from zero: Speed3 is speedButtons[2].
  void PressSpeed(int number) {
    pointer.Tap(ScreenOf(("Canvas/Speeds/Speed" + std::to_string(number)).c_str()));
  }
  bool PanelShown() const { return control->tapToStartScene->activeSelf(); }

  // Starts a round and steps until the clock runs and the stop button works.
  bool StartRunning() {
    // The tap begins the round, but lockCheck stays true while the target is read. The loop gives
    // up after 1800 frames, 30 s at sixty frames a second, and the result tells a running clock
    // from a timeout.
    TapToStart();
    for (int frame = 0; frame < 60 * 30 && control->lockCheck; ++frame) test.Step();
    return !control->lockCheck;
  }

  // Steps until the clock shows the target in the target's half of the day.
  bool RunToTarget() {
    // The check comes before the step, so a clock that already shows the target is not moved past
    // it. At the first speed a minute takes 1 s, so 7200 frames cover about 120 minutes.
    for (int frame = 0; frame < 60 * 120; ++frame) {
      if (control->isSolved(control->hour, control->min, control->noon)) return true;
      test.Step();
    }
    return false;
  }

  // Must return void because ASSERT_TRUE leaves the function with a plain return. A failed
  // assertion ends this helper and not the test that called it.
  void StopRight() {
    ASSERT_TRUE(StartRunning());
    ASSERT_TRUE(RunToTarget());
    PressStop();
  }

  // Declared before the pointer because members are built in declaration order and the pointer is
  // constructed from this runtime.
  testing_support::TestRuntime test;
  testing_support::PointerScript pointer;
  std::shared_ptr<testing_support::RecordingAnalytics> analytics =
      std::make_shared<testing_support::RecordingAnalytics>();
  // Borrowed from the scene, not owned. Once a test has gone home it should not read through this
  // pointer; the test that does so uses CompleteCountOf and the recorder instead.
  TimeStopControl* control = nullptr;
};

// 300 and 330 degrees are 11:50 in the morning. Twenty minutes on is 12:10, so the hour wraps from
// 330 to 0, the minute angle becomes 60 and the half of the day flips.
TEST(StopTheClockTest, ARunFromTenToTwelveInTheMorningPastTwelveIsJudgedInTheAfternoon) {
  const ClockAngles start = ClockFaceModel::MakeTime(300.0f, 330.0f, false);
  bool targetPm = false;
  const ClockAngles target = TimeStopControl::TargetAfter(start, false, 20, targetPm);
  EXPECT_TRUE(targetPm);
  EXPECT_EQ(target[kHour], 0.0f);
  EXPECT_EQ(target[kMinute], 60.0f);
  EXPECT_EQ(TimeStopControl::Digits(target), "12:10");

  // The running clock passes twelve at the step from 11:59 to 12:00 and then shows the target.
  ClockFaceModel clock;
  // TargetAfter computes the end in one go while the model walks there minute by minute. Both must
  // agree on angles and half of the day, or a child who stops at the written time would be judged
  // wrong.
  clock.SetTime(start, false);
  clock.SetCount(20);
  while (clock.Step() == ClockFaceModel::StepResult::Moved) {
  }
  EXPECT_EQ(clock.finalAngle()[kHour], target[kHour]);
  EXPECT_EQ(clock.finalAngle()[kMinute], target[kMinute]);
  EXPECT_EQ(clock.isNoon(), targetPm);
}

// Hour angle 0 is written as 12 and single digits get a leading zero. For example, 354 and 0
// degrees are 12:59, and eight minutes later the text is 01:07.
TEST(StopTheClockTest, TheTargetIsWrittenOnTheTwelveHourDialWithTwoDigitsEach) {
  struct Case {
    float minute;
    float hour;
    std::int32_t run;
    const char* digits;
  };
  for (const Case& c :
       {Case{0, 90, 45, "03:45"}, Case{330, 330, 35, "12:30"}, Case{354, 0, 8, "01:07"},
        Case{120, 180, 59, "07:19"}, Case{300, 330, 15, "12:05"}}) {
    bool pm = false;
    const ClockAngles target = TimeStopControl::TargetAfter(
        ClockFaceModel::MakeTime(c.minute, c.hour, false), false, c.run, pm);
    EXPECT_EQ(TimeStopControl::Digits(target), c.digits);
  }
}

TEST(StopTheClockTest, StoppingAtTheTargetIsRightAndThePanelReturnsForTheNextRound) {
  Session game;
  EXPECT_TRUE(game.PanelShown());
  game.StopRight();
  EXPECT_EQ(game.control->corrects, 1);
  EXPECT_EQ(game.control->wrongs, 0);
  EXPECT_EQ(game.control->correct->text(), "1");
  // A copy, taken right after the stop, so that the later comparison shows whether the clock went
  // on while the panel was coming back.
  const ClockAngles stopped = game.control->clock.finalAngle();
  game.test.StepSeconds(0.6f);
  EXPECT_TRUE(game.PanelShown());
  // The clock stood still meanwhile.
  EXPECT_EQ(game.control->clock.finalAngle(), stopped);
}

TEST(StopTheClockTest, AStopPressedAtOnceIsJudgedOnTheStartPlusOneMinute) {
  Session game;
  game.TapToStart();
  // Read after the tap and before the clock runs, so these are the angles from which this round
  // starts.
  const ClockAngles start = game.control->clock.finalAngle();
  const bool startPm = game.control->clock.isNoon();
  for (int frame = 0; frame < 60 * 30 && game.control->lockCheck; ++frame) game.test.Step();
  // The earliest press that finds the lock open. The clock is judged one minute past its start,
  // and the expected wrong count relies on the target lying further away than that.
  game.PressStop();
  bool pm = startPm;
  const ClockAngles plusOne = TimeStopControl::TargetAfter(start, startPm, 1, pm);
  EXPECT_EQ(game.control->clock.finalAngle()[kMinute], plusOne[kMinute]);
  EXPECT_EQ(game.control->clock.finalAngle()[kHour], plusOne[kHour]);
  EXPECT_EQ(game.control->wrongs, 1);
}

TEST(StopTheClockTest, AClockNeverStoppedIsJudgedWrongTenMinutesPastTheTarget) {
  Session game;
  ASSERT_TRUE(game.StartRunning());
  ASSERT_TRUE(game.RunToTarget());
  // The half of the day is taken from the target and the angles from the clock, which agree at
  // this moment because RunToTarget has just succeeded.
  bool pm = game.control->noon;
  ClockAngles target = game.control->clock.finalAngle();
  // The ten minutes may cross an hour: a target at minute 55 has angle 330 and ends at 30 degrees,
  // five past. TargetAfter does that wrap, which is why the angle is not simply raised by 60.
  const ClockAngles tenPast = TimeStopControl::TargetAfter(target, pm, 10, pm);
  for (int frame = 0; frame < 60 * 30 && game.control->wrongs == 0; ++frame) game.test.Step();
  EXPECT_EQ(game.control->wrongs, 1);
  EXPECT_EQ(game.control->corrects, 0);
  EXPECT_EQ(game.control->clock.finalAngle()[kMinute], tenPast[kMinute]);
}

TEST(StopTheClockTest, AStopPressedWhileTheTargetIsReadIsJudgedAsTheClockStarts) {
  Session game;
  game.TapToStart();
  const ClockAngles start = game.control->clock.finalAngle();
  const bool startPm = game.control->clock.isNoon();
  game.test.StepSeconds(0.3f);
  ASSERT_TRUE(game.control->lockCheck);
  // Proves that the press below falls into the wait before the run: the lock is still closed and
  // the start is scheduled but has not happened.
  ASSERT_TRUE(game.control->IsInvoking(&TimeStopControl::startRun));
  game.PressStop();
  // The early press must be kept and not judged on the spot, because the clock has not moved yet.
  EXPECT_EQ(game.control->wrongs, 0);
  for (int frame = 0; frame < 60 * 30 && game.control->wrongs == 0; ++frame) game.test.Step();
  EXPECT_EQ(game.control->wrongs, 1);
  // Judged on the first minute step, as a stop pressed at once after the voice.
  bool pm = startPm;
  const ClockAngles plusOne = TimeStopControl::TargetAfter(start, startPm, 1, pm);
  EXPECT_EQ(game.control->clock.finalAngle()[kMinute], plusOne[kMinute]);
  const ClockAngles stopped = game.control->clock.finalAngle();
  // Two seconds would be two more minutes at the first speed, so equal angles show that the judged
  // clock has really stopped.
  game.test.StepSeconds(2.0f);
  EXPECT_EQ(game.control->clock.finalAngle(), stopped);
}

TEST(StopTheClockTest, ASecondPressAfterAStopDoesNothing) {
  Session game;
  ASSERT_TRUE(game.StartRunning());
  game.PressStop();
  game.PressStop();
  // The sum is checked because it does not matter here whether the first stop was right or wrong,
  // just that two presses give one verdict.
  EXPECT_EQ(game.control->wrongs + game.control->corrects, 1);
  // Nor does it wait for the next round.
  game.test.StepSeconds(3.0f);
  ASSERT_TRUE(game.PanelShown());
  ASSERT_TRUE(game.StartRunning());
  // A press carried over from the first round would be judged as soon as this clock starts, as an
  // early press is, and would raise the sum to 2.
  game.test.StepSeconds(2.0f);
  EXPECT_EQ(game.control->wrongs + game.control->corrects, 1);
}

TEST(StopTheClockTest, ASpeedChosenBeforeTheFirstRoundPacesIt) {
  Session game;
  ASSERT_TRUE(game.PanelShown());
  // Pressed while the panel is still up, so the chosen delay has to survive the start of the
  // round.
  game.PressSpeed(3);
  EXPECT_FLOAT_EQ(game.control->clockSpeed, 0.36f);
  EXPECT_TRUE(game.PanelShown()) << "choosing a speed does not start the round";
  ASSERT_TRUE(game.StartRunning());
  // Five minute steps in 1.9 s at 0.36 s a minute; one at the first speed.
  const std::int32_t before = game.control->clock.count();
  game.test.StepSeconds(1.9f);
  // count() holds the minutes still to run and falls by one a step, hence earlier minus later.
  // Five delays take 1.8 s and a sixth would need 2.16 s.
  EXPECT_EQ(before - game.control->clock.count(), 5);
}

TEST(StopTheClockTest, TheSpeedButtonsSetTheMinutesDelayAndTheNextStepTakesIt) {
  Session game;
  EXPECT_FLOAT_EQ(game.control->clockSpeed, 1.0f);
  ASSERT_TRUE(game.StartRunning());
  game.PressSpeed(3);
  EXPECT_FLOAT_EQ(game.control->clockSpeed, 0.36f);
  EXPECT_EQ(game.control->speedButtons[2]->color(),
            (engine::Color{120.0f / 255.0f, 1.0f, 90.0f / 255.0f, 1.0f}));
  EXPECT_EQ(game.control->speedButtons[0]->color(), engine::Color::White());
  EXPECT_EQ(game.control->speedLabels[2]->color(), engine::Color::Black());
  // SpeedOf does not take the number in the button's name: Speed3 gave 0.36 s, while SpeedOf(3) is
  // 0.6 times that, 0.216 s.
  EXPECT_FLOAT_EQ(TimeStopControl::SpeedOf(3), 0.216f);

  // Two seconds at the old pace are two minutes at most; at the new one about five more.
  game.test.StepSeconds(1.1f);
  const std::int32_t before = game.control->clock.count();
  game.test.StepSeconds(1.8f);
  EXPECT_EQ(before - game.control->clock.count(), 5);
}

TEST(StopTheClockTest, TheThirdRightStopShowsThePanelOnlyAfterTheGiftMeter) {
  Session game;
  game.StopRight();
  // The panel has to be back before StopRight can tap it for the next round; after a stop that
  // brings no gift 0.6 s is enough.
  game.test.StepSeconds(0.6f);
  game.StopRight();
  game.test.StepSeconds(0.6f);
  game.StopRight();
  EXPECT_EQ(game.control->corrects, 3);
  // By now the panel would have returned after an ordinary stop. The reward scene holds the lock
  // instead, so the panel must still be hidden.
  game.test.StepSeconds(1.5f);
  EXPECT_TRUE(RewardControl::SceneLock());
  EXPECT_FALSE(game.PanelShown());
  EXPECT_EQ(GameUserManager::Player().giftProgress, 1);
  for (int frame = 0; frame < 60 * 20 && RewardControl::SceneLock(); ++frame) game.test.Step();
  game.test.StepSeconds(2.0f);
  EXPECT_TRUE(game.PanelShown());
}

TEST(StopTheClockTest, SentencesAroundTheTargetReadRightInSpanishAndGerman) {
  struct Case {
    const char* language;
    const char* atOne;
    const char* otherwise;
    const char* closing;
  };
  for (const Case& c : {Case{"es", "Para el reloj a la", "Para el reloj a las", ""},
                        Case{"de", "Halte die Uhr um", "Halte die Uhr um", " an"},
                        Case{"en", "Stop the clock at", "Stop the clock at", ""}}) {
    SCOPED_TRACE(c.language);
    Session game(c.language);
    bool sawOne = false;
    // Calls randomTime directly, since the sentence and digits are written there and no round has
    // to run. Many draws are needed because the singular shows up at one o'clock alone.
    for (int round = 0; round < 150; ++round) {
      game.control->randomTime();
      // The control keeps the target hour as an angle, so 30 degrees is one o'clock.
      const bool one = game.control->hour == 30.0f;
      sawOne = sawOne || one;
      EXPECT_EQ(game.control->stopTheClockAt->text(), one ? c.atOne : c.otherwise);
      const std::string& digits = game.control->display->text();
      // Five characters are the digits as hh:mm. German adds the three of " an", so its text must
      // be eight long.
      EXPECT_EQ(digits.size(), 5u + std::string(c.closing).size()) << digits;
      EXPECT_TRUE(digits.ends_with(c.closing)) << digits;
    }
    // Without this the test could pass in Spanish although no draw ever reached the singular
    // sentence.
    EXPECT_TRUE(sawOne);
  }
}

TEST(StopTheClockTest, GoingHomeEndsTheGameAndForgetsTheCount) {
  Session game;
  game.StopRight();
  // The count is kept per game type outside the control, so it can still be read after the scene
  // has gone.
  EXPECT_EQ(CompleteCountOf<TimeStopControl>(), 1);
  // The way home is open while the tap panel waits for the next round.
  game.test.StepSeconds(0.6f);
  ASSERT_TRUE(game.PanelShown());
  game.pointer.Tap(game.ScreenOf("Canvas/HomeButton"));
  EXPECT_TRUE(game.test.StepUntilScene("MainScene"));
  EXPECT_EQ(CompleteCountOf<TimeStopControl>(), 0);
  const auto& events = game.analytics->events;
  // The name is compared first, so at() is reached for GameEnd events alone; other events need not
  // carry a GameName.
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.name == "GameEnd" && event.parameters.at("GameName") == "Time_StopTheClock";
  }));
}

}  // namespace
