#include <benchmark/benchmark.h>

#include <cmath>

#include "games/explore_the_clock/explore_the_clock_scene.h"
#include "games/explore_the_clock/time_explore_control.h"
#include "support/game_session.h"

namespace {

engine::Vec2 ClockPoint(const testing_support::GameSession& game, const TimeExploreControl& control,
                        float degrees) {
  const engine::Transform& centre = control.drag.clickOnClock->transform();
  const float radius = 1.5f * centre.lossyScale().x;
  const float radians = degrees * engine::kDegToRad;
  return game.ScreenOf(centre.position() +
                       engine::Vec3{radius * std::sin(radians), radius * std::cos(radians), 0});
}

// One whole frame of the game while the child's finger turns the minute hand by a degree a frame,
// so the digits change every few frames; drawn or not drawn at all.
void DragTheMinuteHand(benchmark::State& state, bool drawn) {
  testing_support::GameSession game(ClockMode::AMPMNormal);
  game.Open(kExploreTheClockSceneName);
  auto* control = game.ControlOf<TimeExploreControl>();
  game.test.StepSeconds(1.05f);
  while (control->clock.isAnimating()) game.test.Step();
  float degrees = control->clock.finalAngle()[ClockFaceModel::kMinute];
  const float start = degrees;
  game.pointer.Down(ClockPoint(game, *control, degrees));
  game.test.Step(2);
  game.backend->SetRenderEveryFrame(drawn);
  // Followed at some frame: a whole turn brings the hand back to where it began.
  bool followed = false;
  for (auto _ : state) {
    degrees = std::fmod(degrees + 1.0f, 360.0f);
    game.pointer.Move(ClockPoint(game, *control, degrees));
    followed |= control->clock.finalAngle()[ClockFaceModel::kMinute] != start;
  }
  if (state.iterations() > 12 && !followed)
    state.SkipWithError("the minute hand did not follow the finger");
}

void BM_ExploreTheClockFrameDragging(benchmark::State& state) {
  DragTheMinuteHand(state, true);
}
void BM_ExploreTheClockFrameDraggingUndrawn(benchmark::State& state) {
  DragTheMinuteHand(state, false);
}
BENCHMARK(BM_ExploreTheClockFrameDragging)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExploreTheClockFrameDraggingUndrawn)->Unit(benchmark::kMillisecond);

}  // namespace
