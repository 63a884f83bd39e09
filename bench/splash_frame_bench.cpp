#include <benchmark/benchmark.h>

#include "main/scene_registry.h"
#include "app/splash/splash_scene.h"
#include "engine/backends/headless/headless_backend.h"
#include "support/test_runtime.h"

namespace {

// One whole frame of the first scene, drawn into the offscreen surface each time.
void BM_SplashSceneFrame(benchmark::State& state) {
  testing_support::TestRuntime test;
  engine::HeadlessBackend::Install(test.runtime(), {1600, 900, true});
  RegisterGameScenes();
  test.runtime().LoadSceneNow(kSplashSceneName);
  test.Step(2);
  for (auto _ : state) test.Step();
}
BENCHMARK(BM_SplashSceneFrame)->Unit(benchmark::kMillisecond);

}  // namespace
