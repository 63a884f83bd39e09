#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>

#include "app/lobby/main_scene.h"
#include "bench/headless_start.h"
#include "engine/core/scene.h"
#include "engine/render/sprites.h"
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
    StartAsHeadlessGame(test, artCache);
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
    StartAsHeadlessGame(test, &folder);
    while (engine::SceneManager::GetActiveScene().name() != kMainSceneName) test.Step();
    test.Step();
    // Entries are written after their pictures are handed over; all of them, before the next start.
    engine::Sprites::WaitForBackgroundWork();
  }
  SplashToLobby(state, &folder);
}
BENCHMARK(BM_SplashToLobbyStartWarmArtCache)->Unit(benchmark::kMillisecond);

}  // namespace
