// The games' screens in English, French and Japanese, for looking at by eye:
//   games_tests --gtest_also_run_disabled_tests --gtest_filter='GameScreenshots*'
// The pictures go to /tmp/game_<screen>_<language>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "games/match_the_clock/digital_to_analog_control.h"
#include "games/match_the_clock/match_the_clock_scene.h"
#include "games/stop_the_clock/stop_the_clock_scene.h"
#include "support/game_session.h"

namespace {

using testing_support::GameSession;

constexpr const char* kLanguages[] = {"en", "fr", "ja"};

void Shoot(GameSession& game, const std::string& screen, const char* language) {
  const std::string name = "/tmp/game_" + screen + "_" + language + ".png";
  EXPECT_TRUE(game.backend->SaveScreenshot(name)) << name;
}

bool StepUntil(GameSession& game, const std::function<bool()>& done, float seconds = 30.0f) {
  for (int frame = 0; frame < static_cast<int>(seconds * 60) && !done(); ++frame) game.test.Step();
  return done();
}

TEST(GameScreenshots, DISABLED_StopTheClockBeforeTheFirstRound) {
  for (const char* language : kLanguages) {
    GameSession game(ClockMode::AMPMNormal, 0, language);
    game.Open(kStopTheClockSceneName);
    game.test.StepSeconds(1.0f);
    game.Tap("Canvas/Speeds/Speed2");
    game.test.Step(2);
    Shoot(game, "stop_panel", language);
  }
}

TEST(GameScreenshots, DISABLED_MatchTheClockBothCardsAndAWrongDrop) {
  for (const char* language : kLanguages) {
    for (int direction : {0, 1}) {
      GameSession game(ClockMode::AMPMNormal, 3, language);
      engine::Prefs::SetInt(DigitalToAnalogControl::kDirectionKey, direction);
      game.Open(kMatchTheClockSceneName);
      auto* control = game.ControlOf<DigitalToAnalogControl>();
      game.test.StepSeconds(1.5f);
      Shoot(game, "match_run_" + std::to_string(direction), language);
      ASSERT_TRUE(StepUntil(game, [&] { return !control->lockCheck; }));
      game.test.StepSeconds(0.3f);
      Shoot(game, "match_open_" + std::to_string(direction), language);
    }
  }
}

}  // namespace
