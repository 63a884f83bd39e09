// The games' screens in English, French and Japanese, for looking at by eye:
//   games_tests --gtest_also_run_disabled_tests --gtest_filter='GameScreenshots*'
// The pictures go to /tmp/game_<screen>_<language>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "games/explore_the_clock/explore_the_clock_scene.h"
#include "games/match_the_clock/digital_to_analog_control.h"
#include "games/match_the_clock/match_the_clock_scene.h"
#include "games/set_the_time/set_the_time_scene.h"
#include "games/stop_the_clock/stop_the_clock_scene.h"
#include "games/tell_the_time/tell_the_time_control.h"
#include "games/tell_the_time/tell_the_time_scene.h"
#include "games/time_lesson/time_learn_control.h"
#include "games/time_lesson/time_lesson_scene.h"
#include "games/time_puzzle/time_puzzle_control.h"
#include "games/time_puzzle/time_puzzle_scene.h"
#include "games/time_puzzle_main/time_puzzle_main.h"
#include "services/language/language_fonts.h"
#include "support/game_session.h"

namespace {

using testing_support::GameSession;

constexpr const char* kLanguages[] = {"en", "fr", "ja"};

void Shoot(GameSession& game, const std::string& screen, const char* language) {
  // As the game does at every scene load: Japanese and Chinese texts get the wide-script font.
  LanguageFonts::ApplyScene();
  game.test.Step();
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

TEST(GameScreenshots, DISABLED_TellTheTimeWheelsAtRestAndTurning) {
  for (const char* language : kLanguages) {
    for (ClockMode mode : {ClockMode::AMPMNormal, ClockMode::AMPMSimple}) {
      const std::string tag = mode == ClockMode::AMPMNormal ? "ampm" : "simple";
      GameSession game(mode, 4, language);
      game.Open(kTellTheTimeSceneName);
      auto* control = game.ControlOf<TimeTellControl>();
      ASSERT_TRUE(StepUntil(game, [&] { return !control->lockCheck; }));
      Shoot(game, "tell_rest_" + tag, language);
      // Half a cell and a bit up on the minute wheel, the finger still down.
      const engine::GameObject& holder = *control->timeLocation[1];
      const engine::Vec3 from = holder.transform().position();
      game.pointer.Down(game.ScreenOf(from));
      game.test.Step(2);
      for (int i = 1; i <= 6; ++i)
        game.pointer.Move(game.ScreenOf(from + engine::Vec3{0, 0.5f * i / 6.0f, 0}));
      game.test.Step(2);
      Shoot(game, "tell_turning_" + tag, language);
      game.pointer.Up(game.ScreenOf(from + engine::Vec3{0, 0.5f, 0}));
      game.test.Step(2);
    }
  }
}

TEST(GameScreenshots, DISABLED_HalvesOfTheDayInSetTheTimeExploreAndTheLesson) {
  for (const char* language : kLanguages) {
    {
      GameSession game(ClockMode::AMPMNormal, 3, language);
      game.Open(kSetTheTimeSceneName);
      game.test.StepSeconds(6.0f);
      Shoot(game, "set_ampm", language);
    }
    {
      GameSession game(ClockMode::AMPMNormal, 3, language);
      game.Open(kExploreTheClockSceneName);
      game.test.StepSeconds(2.0f);
      Shoot(game, "explore_ampm", language);
    }
    GameSession game(ClockMode::AMPMSimple, 0, language);
    game.Open(kTimeLessonSceneName);
    auto* control = game.ControlOf<TimeLearnControl>();
    game.test.StepSeconds(1.0f);
    for (int page = 1; page <= 4; ++page) {
      control->nextPage();
      game.test.Step(2);
      if (page >= 3) Shoot(game, "lesson_page" + std::to_string(page), language);
    }
  }
}

// Carries the puzzle's loose piece onto its slot and lets go.
void PlacePiece(GameSession& game, TimePuzzleControl& control) {
  engine::SpriteRenderer* slot = control.SlotOf(control.randIndex);
  const auto* box = slot->GetComponent<engine::BoxCollider2D>();
  const engine::Vec3 scale = slot->transform().lossyScale();
  const engine::Vec2 to =
      game.ScreenOf(slot->transform().position() +
                    engine::Vec3{box->offset.x * scale.x, box->offset.y * scale.y, 0});
  const engine::Vec2 from = game.ScreenOf(control.puzzleSprite->transform().position());
  game.pointer.Down(from);
  game.test.Step();
  for (int i = 1; i <= 6; ++i) game.pointer.Move(from + (to - from) * (i / 6.0f));
  game.test.Step(3);
  game.pointer.Up(to);
  game.test.StepSeconds(1.2f);
}

TEST(GameScreenshots, DISABLED_ThePuzzleTrayAndItsEnding) {
  for (const char* design : {"Sky", "Sea", "Garden", "Toys"}) {
    GameSession game(ClockMode::AMPMSimple, 0, "en");
    TimePuzzleMain::puzzleConfig = design;
    game.Open(kTimePuzzleSceneName);
    auto* control = game.ControlOf<TimePuzzleControl>();
    game.test.StepSeconds(1.0f);
    int shot = 0;
    while (!control->clockModel.isAnimating() && control->count <= control->pieces() + 2) {
      Shoot(game, std::string("puzzle_") + design + "_" + std::to_string(shot++), "en");
      PlacePiece(game, *control);
    }
    for (int i = 0; i < 8; ++i) {
      Shoot(game, std::string("puzzle_") + design + "_end" + std::to_string(i), "en");
      game.test.StepSeconds(0.7f);
    }
  }
}

}  // namespace
