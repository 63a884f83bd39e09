#include <benchmark/benchmark.h>

#include <cmath>

#include "games/clock/clock_face_model.h"

namespace {

// One minute of a running clock: what every animating game does once a frame.
void BM_ClockModelStep(benchmark::State& state) {
  ClockFaceModel clock;
  clock.SetTime(ClockFaceModel::MakeTime(0.0f, 0.0f, false), false);
  for (auto _ : state) {
    if (!clock.isAnimating()) clock.SetCount(24 * 60);
    benchmark::DoNotOptimize(clock.Step());
    benchmark::DoNotOptimize(ClockFaceModel::NightAlpha(clock.finalAngle()[ClockFaceModel::kDial]));
  }
}
BENCHMARK(BM_ClockModelStep);

// One frame of a finger circling the clock with the minute hand.
void BM_ClockModelDragMinuteHand(benchmark::State& state) {
  ClockFaceModel clock;
  clock.TakeHand({0.0f, 2.0f});
  float degrees = 0.0f;
  for (auto _ : state) {
    degrees = degrees >= 359.0f ? 0.0f : degrees + 1.0f;
    const float radians = degrees * engine::kDegToRad;
    benchmark::DoNotOptimize(clock.MoveHand({2.0f * std::sin(radians), 2.0f * std::cos(radians)}));
    benchmark::DoNotOptimize(ClockFaceModel::NightAlpha(clock.finalAngle()[ClockFaceModel::kDial]));
  }
}
BENCHMARK(BM_ClockModelDragMinuteHand);

}  // namespace
