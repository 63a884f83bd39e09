#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/lobby/main_scene.h"
#include "app/splash/splash_scene.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/virtual_audio_driver.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/scene.h"
#include "engine/render/art_cache.h"
#include "engine/render/sprites.h"
#include "main/game_host.h"
#include "main/scene_registry.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

// A whole start as `horlune --headless` makes it, from an empty data folder to the first lobby
// frame: splash, profile file, music, and the lobby's own start. The longest single frame is the
// worst freeze a child would see on the way.
// With `artCache`, a second start: the art comes from the cache a first start filled.
void SplashToLobby(benchmark::State& state, const std::filesystem::path* artCache) {
  using Clock = std::chrono::steady_clock;
  int frames = 0;
  Clock::duration longest{};
  for (auto _ : state) {
    testing_support::TestRuntime test;
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(
        std::make_unique<engine::AudioSystem>(std::make_unique<engine::VirtualAudioDriver>()));
    engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
    if (artCache)
      engine::Sprites::UseArtCache(std::make_shared<engine::ArtCache>(*artCache, "bench"));
    RegisterGameScenes();
    test.runtime().LoadSceneNow(kSplashSceneName);
    frames = 0;
    longest = {};
    auto timedStep = [&] {
      Clock::time_point start = Clock::now();
      test.Step();
      longest = std::max(longest, Clock::now() - start);
    };
    while (engine::SceneManager::GetActiveScene().name() != kMainSceneName && frames < 1200) {
      timedStep();
      ++frames;
    }
    timedStep();
  }
  state.counters["frames"] = frames;
  state.counters["longest_frame_ms"] = std::chrono::duration<double, std::milli>(longest).count();
}
void BM_SplashToLobbyStart(benchmark::State& state) {
  SplashToLobby(state, nullptr);
}
BENCHMARK(BM_SplashToLobbyStart)->Unit(benchmark::kMillisecond);

void BM_SplashToLobbyStartWarmArtCache(benchmark::State& state) {
  testing_support::TempFolder cache;
  // The first start, before the timed ones, fills the cache.
  const std::filesystem::path folder = cache.path() / "art";
  {
    testing_support::TestRuntime test;
    engine::HeadlessBackend::Install(test.runtime());
    engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
    engine::Sprites::UseArtCache(std::make_shared<engine::ArtCache>(folder, "bench"));
    RegisterGameScenes();
    test.runtime().LoadSceneNow(kSplashSceneName);
    while (engine::SceneManager::GetActiveScene().name() != kMainSceneName) test.Step();
    test.Step();
    // Entries are written after their pictures are handed over; all of them, before the next start.
    engine::Sprites::WaitForBackgroundWork();
  }
  SplashToLobby(state, &folder);
}
BENCHMARK(BM_SplashToLobbyStartWarmArtCache)->Unit(benchmark::kMillisecond);

}  // namespace
