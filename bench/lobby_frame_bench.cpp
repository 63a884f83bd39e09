#include <benchmark/benchmark.h>

#include "app/lobby/main_scene.h"
#include "app/root/central_control_object.h"
#include "engine/core/scene.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/sprites.h"
#include "main/game_host.h"
#include "support/test_runtime.h"

namespace {

// One whole frame of the lobby under the app root's overlays, drawn into the offscreen surface
// each time.
void BM_LobbyFrame(benchmark::State& state) {
  testing_support::TestRuntime test;
  engine::HeadlessBackend::Install(test.runtime(), {1600, 900, true});
  // Art at the quality the game gives a window of this size.
  engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
  engine::SceneManager::Register("LobbyBenchRoot", [] { BuildCentralControl(); });
  engine::SceneManager::Register(kMainSceneName, BuildMainScene);
  test.runtime().LoadSceneNow("LobbyBenchRoot");
  test.runtime().LoadSceneNow(kMainSceneName);
  test.Step(2);
  for (auto _ : state) test.Step();
}
BENCHMARK(BM_LobbyFrame)->Unit(benchmark::kMillisecond);

}  // namespace
