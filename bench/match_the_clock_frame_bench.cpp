#include <benchmark/benchmark.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "games/match_the_clock/digital_to_analog_control.h"
#include "games/match_the_clock/match_the_clock_scene.h"
#include "support/game_session.h"

namespace {

// One whole frame of the game while the child carries a picked-up clock round in circles over
// the screen, drawn into the offscreen surface or not drawn at all.
void CarryAClock(benchmark::State& state, bool drawn) {
  testing_support::GameSession game(ClockMode::AMPMNormal);
  engine::Prefs::SetInt(DigitalToAnalogControl::kDirectionKey, 0);
  game.Open(kMatchTheClockSceneName);
  auto* control = game.ControlOf<DigitalToAnalogControl>();
  while (control->lockCheck) game.test.Step();
  engine::GameObject* choice = control->choice_1->GetChild(control->selectedClockIndex[0]);
  const engine::Vec3 from = choice->transform().position();
  game.pointer.Down(game.ScreenOf(from));
  game.test.Step(2);
  game.backend->SetRenderEveryFrame(drawn);
  float angle = 0.0f;
  for (auto _ : state) {
    angle += 0.05f;
    const engine::Vec3 at = from + engine::Vec3{std::sin(angle), std::cos(angle), 0} * 1.5f;
    game.pointer.Move(game.ScreenOf(at));
  }
  if (!control->playerClock) state.SkipWithError("the clock was not picked up");
}

void BM_MatchTheClockFrameCarryingAClock(benchmark::State& state) {
  CarryAClock(state, true);
}
void BM_MatchTheClockFrameCarryingAClockUndrawn(benchmark::State& state) {
  CarryAClock(state, false);
}
BENCHMARK(BM_MatchTheClockFrameCarryingAClock)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MatchTheClockFrameCarryingAClockUndrawn)->Unit(benchmark::kMillisecond);

}  // namespace
