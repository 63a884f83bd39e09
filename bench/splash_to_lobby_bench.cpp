#include <benchmark/benchmark.h>

#include "main/game_host.h"
#include "app/lobby/main_scene.h"
#include "main/scene_registry.h"
#include "app/splash/splash_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/core/scene.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/sprites.h"
#include "support/test_runtime.h"

namespace {

// A whole start as `horlune --headless` makes it, from an empty data folder to the first lobby
// frame: splash, profile file, music, and the lobby's own start.
void BM_SplashToLobbyStart(benchmark::State& state) {
  int frames = 0;
  for (auto _ : state) {
    testing_support::TestRuntime test;
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::VirtualAudioDriver>()));
    engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
    RegisterGameScenes();
    test.runtime().LoadSceneNow(kSplashSceneName);
    frames = 0;
    while (engine::SceneManager::GetActiveScene().name() != kMainSceneName && frames < 1200) {
      test.Step();
      ++frames;
    }
    test.Step();
  }
  state.counters["frames"] = frames;
}
BENCHMARK(BM_SplashToLobbyStart)->Unit(benchmark::kMillisecond);

}  // namespace
