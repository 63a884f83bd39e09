#include <benchmark/benchmark.h>

#include "engine/core/game_object.h"
#include "games/tell_the_time/tell_the_time_control.h"
#include "games/tell_the_time/tell_the_time_scene.h"
#include "support/game_session.h"

namespace {

// One whole frame of the game while the child's finger turns the minute wheel up and down,
// drawn into the offscreen surface or, to show the game's own share, not drawn at all.
void TurnTheMinuteWheel(benchmark::State& state, bool drawn) {
  testing_support::GameSession game(ClockMode::AMPMNormal);
  game.Open(kTellTheTimeSceneName);
  auto* control = game.ControlOf<TimeTellControl>();
  while (control->lockCheck || control->clock.isAnimating()) game.test.Step();
  const engine::Vec3 wheel =
      engine::GameObject::Find("Canvas/AnswerCard/Wheels/WheelSet/MinuteWheel")
          ->transform()
          .position();
  game.pointer.Down(game.ScreenOf(wheel));
  game.test.Step(2);
  game.backend->SetRenderEveryFrame(drawn);
  const int before = control->minuteWheel.Chosen();
  // A frame moves the drum by a fifth of a cell; sixty frames go up and back down.
  int frame = 0;
  // Turned at some frame: each sixty frames bring the wheel back to where it began.
  bool turned = false;
  for (auto _ : state) {
    const int phase = frame++ % 60;
    const float cells = 0.2f * static_cast<float>(phase < 30 ? phase : 60 - phase);
    const float world = cells * TimeWheel::kCellStep / TimeWheel::kDragGain;
    game.pointer.Move(game.ScreenOf(wheel + engine::Vec3{0, world, 0}));
    turned |= control->minuteWheel.Chosen() != before;
  }
  if (state.iterations() > 12 && !turned)
    state.SkipWithError("the minute wheel did not follow the finger");
}

void BM_TellTheTimeFrameTurningAWheel(benchmark::State& state) {
  TurnTheMinuteWheel(state, true);
}
void BM_TellTheTimeFrameTurningAWheelUndrawn(benchmark::State& state) {
  TurnTheMinuteWheel(state, false);
}
BENCHMARK(BM_TellTheTimeFrameTurningAWheel)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TellTheTimeFrameTurningAWheelUndrawn)->Unit(benchmark::kMillisecond);

}  // namespace
