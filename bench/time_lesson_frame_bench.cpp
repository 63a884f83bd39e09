#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "games/time_lesson/time_learn_control.h"
#include "games/time_lesson/time_lesson_scene.h"
#include "support/game_session.h"

namespace {

// One whole frame of the lesson while a finger slides to and fro over the page and the clock
// runs its hour moves one after another; drawn into the offscreen surface or not drawn at all.
void SlideWhileTheClockMoves(benchmark::State& state, bool drawn) {
  testing_support::GameSession game(ClockMode::AMPMSimple);
  game.Open(kTimeLessonSceneName);
  auto* control = game.ControlOf<TimeLearnControl>();
  const engine::Vec3 dots = control->pageNo[3]->transform().position();
  const engine::Vec3 from = dots + engine::Vec3{-3.0f, 1.5f, 0};
  game.pointer.Down(game.ScreenOf(from));
  game.test.Step(2);
  game.backend->SetRenderEveryFrame(drawn);
  float phase = 0.0f;
  for (auto _ : state) {
    if (!control->lockCheck) control->buttonHour();
    phase += 0.05f;
    game.pointer.Move(game.ScreenOf(from + engine::Vec3{3.0f + 3.0f * std::sin(phase), 0, 0}));
  }
  if (control->pageCount != 0) state.SkipWithError("the sliding finger changed the page");
}

void BM_TimeLessonFrameSlidingWhileTheClockMoves(benchmark::State& state) {
  SlideWhileTheClockMoves(state, true);
}
void BM_TimeLessonFrameSlidingWhileTheClockMovesUndrawn(benchmark::State& state) {
  SlideWhileTheClockMoves(state, false);
}
BENCHMARK(BM_TimeLessonFrameSlidingWhileTheClockMoves)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TimeLessonFrameSlidingWhileTheClockMovesUndrawn)->Unit(benchmark::kMillisecond);

}  // namespace
