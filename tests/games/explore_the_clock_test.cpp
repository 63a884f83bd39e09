#include "games/explore_the_clock/time_explore_control.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/render/text.h"
#include "games/explore_the_clock/explore_the_clock_scene.h"
#include "support/game_session.h"

namespace {

using engine::GameObject;
using engine::Vec2;

constexpr int kMinute = ClockFaceModel::kMinute;
constexpr int kHour = ClockFaceModel::kHour;
constexpr float kFaceRadius = 2.5f;

class ExploreSession : public testing_support::GameSession {
 public:
  explicit ExploreSession(ClockMode mode, std::uint32_t seed = 1234)
      : testing_support::GameSession(mode, 0, "en", seed) {
    Open(kExploreTheClockSceneName);
    control = ControlOf<TimeExploreControl>();
  }

  void WaitForTheOpening() {
    test.StepSeconds(1.05f);
    for (int frame = 0; frame < 60 * 30 && control->clock.isAnimating(); ++frame) test.Step();
    test.Step(2);
  }

  std::string Digits() const {
    return control->display->text() + control->display1->text() + ":" + control->display2->text() +
           control->display3->text();
  }
  bool Speaking() const { return control->audioSource[1]->isPlaying(); }

  Vec2 ClockPoint(float degrees) const {
    const engine::Transform& centre = control->drag.clickOnClock->transform();
    const float radius = kFaceRadius * centre.lossyScale().x * 0.6f;
    const float radians = degrees * engine::kDegToRad;
    return ScreenOf(centre.position() +
                    engine::Vec3{radius * std::sin(radians), radius * std::cos(radians), 0});
  }
  // Presses at `from`, sweeps by `sweep` degrees in small steps and, unless told, lets go.
  void Sweep(float from, float sweep, bool release = true) {
    pointer.Down(ClockPoint(from));
    test.Step(2);
    const int moves = std::max(1, static_cast<int>(std::ceil(std::abs(sweep) / 6.0f)));
    for (int i = 1; i <= moves; ++i) pointer.Move(ClockPoint(from + sweep * i / moves));
    if (release) pointer.Up(ClockPoint(from + sweep));
  }
  float HourHand() const {
    const ClockAngles& a = control->clock.finalAngle();
    return a[kHour] + a[ClockFaceModel::kHourShare];
  }

  TimeExploreControl* control = nullptr;
};

TEST(ExploreTheClockTest, TheClockOpensByTurningToAnEarlyMorningTimeWrittenBeforeTheHandsArrive) {
  for (std::uint32_t seed : {3u, 8u, 21u}) {
    ExploreSession game(ClockMode::_24Hour, seed);
    game.test.StepSeconds(1.05f);
    ASSERT_TRUE(game.control->clock.isAnimating());
    const std::string opening = game.Digits();
    EXPECT_LT(opening, "06:00");
    // The hands are still on their way while the digits already tell the time.
    EXPECT_TRUE(game.control->audioSource[TimeExploreControl::kTickSlot]->isPlaying());
    game.WaitForTheOpening();
    EXPECT_EQ(game.Digits(), opening);
    EXPECT_FALSE(game.control->clock.isNoon());
    EXPECT_LT(game.control->clock.finalAngle()[kHour], 180.0f);
    EXPECT_FALSE(game.control->audioSource[TimeExploreControl::kTickSlot]->isPlaying());
    EXPECT_TRUE(game.Speaking());
  }
}

TEST(ExploreTheClockTest, HandsCannotBeTakenWhileTheClockOpens) {
  ExploreSession game(ClockMode::AMPMSimple);
  game.test.StepSeconds(1.05f);
  ASSERT_TRUE(game.control->clock.isAnimating());
  game.Sweep(game.control->clock.finalAngle()[kMinute], 60.0f);
  EXPECT_FALSE(game.control->drag.isMoving);
}

TEST(ExploreTheClockTest, TheHourHandFromElevenToTwelveSwitchesTheHalfOfTheDayInTheDigits) {
  struct Case {
    ClockMode mode;
    std::string before;
    std::string after;
  };
  for (const Case& c :
       {Case{ClockMode::AMPMNormal, "11", "12"}, Case{ClockMode::_24Hour, "11", "12"}}) {
    SCOPED_TRACE(std::string(ClockModeName(c.mode)));
    ExploreSession game(c.mode);
    game.WaitForTheOpening();
    // A quarter past eleven in the morning, drawn where the child sees it.
    game.control->clock.SetTime(ClockFaceModel::MakeTime(90.0f, 330.0f, false), false);
    game.Sweep(game.HourHand(), 30.0f);
    EXPECT_EQ(game.control->display->text() + game.control->display1->text(), c.after);
    EXPECT_TRUE(game.control->clock.isNoon());
    if (c.mode == ClockMode::AMPMNormal) {
      EXPECT_TRUE(game.control->PM->activeSelf());
      EXPECT_FALSE(game.control->AM->activeSelf());
    }
    game.Sweep(game.HourHand(), -30.0f);
    EXPECT_EQ(game.control->display->text() + game.control->display1->text(), c.before);
    EXPECT_FALSE(game.control->clock.isNoon());
  }
}

TEST(ExploreTheClockTest, TouchingTheClockStopsTheVoiceAndLettingGoSaysTheNewTime) {
  ExploreSession game(ClockMode::AMPMSimple);
  game.WaitForTheOpening();
  ASSERT_TRUE(game.Speaking());
  const float minute = game.control->clock.finalAngle()[kMinute];
  game.Sweep(minute, 18.0f, false);
  EXPECT_FALSE(game.Speaking());
  EXPECT_TRUE(game.control->drag.isSetting);
  game.pointer.Up(game.ClockPoint(minute + 18.0f));
  EXPECT_TRUE(game.Speaking());
  EXPECT_FALSE(game.control->drag.isSetting);
  EXPECT_EQ(game.control->clock.finalAngle()[kMinute], ClockFaceModel::Wrap360(minute + 18.0f));
}

TEST(ExploreTheClockTest, GoingHomeReturnsToTheLobby) {
  ExploreSession game(ClockMode::AMPMSimple);
  game.WaitForTheOpening();
  game.Tap("Canvas/HomeButton");
  EXPECT_TRUE(game.test.StepUntilScene("MainScene"));
  const auto& events = game.analytics->events;
  EXPECT_TRUE(std::any_of(events.begin(), events.end(), [](const auto& event) {
    return event.name == "GameEnd" && event.parameters.at("GameName") == "Time_Explore";
  }));
}

}  // namespace
