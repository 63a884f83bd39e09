#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <thread>

#include "app/lobby/main_scene.h"
#include "app/setting_scene/setting_scene.h"
#include "bench/headless_start.h"
#include "city/city_scene.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/render/sprites.h"
#include "games/set_the_time/set_the_time_scene.h"
#include "games/time_puzzle_main/time_puzzle_main_scene.h"
#include "services/shell/game_shell.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kFrame = std::chrono::microseconds(16'667);

// A game started as `horlune --headless` starts it, waiting in the lobby with its art loaded.
struct GameInTheLobby {
  explicit GameInTheLobby(const std::filesystem::path* artCache) {
    StartAsHeadlessGame(test, artCache);
    while (ActiveScene() != kMainSceneName) test.Step();
    // The lobby's start, and the overlay it closes, are over.
    test.StepSeconds(1.0f);
  }

  static std::string ActiveScene() { return engine::SceneManager::GetActiveScene().name(); }

  // Leaves for `scene` under the overlay as a lobby button does; the longest frame from the
  // overlay's first frame to the new scene's first frame, and how many frames that took.
  std::pair<Clock::duration, int> LeaveFor(const std::string& scene) {
    Clock::duration longest{};
    int frames = 0;
    auto timedStep = [&](bool leave) {
      Clock::time_point start = Clock::now();
      // Asked for inside the frame, as a button's click is.
      if (leave) engine::MainThreadQueue::Post([&scene] { GameShell::LeaveFor(scene, false); });
      test.Step();
      longest = std::max(longest, Clock::now() - start);
      ++frames;
      // Frames come at the display's pace, as in the game, so the worker has the time it has
      // there.
      std::this_thread::sleep_until(start + kFrame);
    };
    timedStep(true);
    while (ActiveScene() != scene && frames < 600) timedStep(false);
    timedStep(false);
    return {longest, frames};
  }

  testing_support::TestRuntime test;
};

void Report(benchmark::State& state, std::pair<Clock::duration, int> run) {
  state.counters["frames"] = run.second;
  state.counters["longest_frame_ms"] = std::chrono::duration<double, std::milli>(run.first).count();
}

// The first visit of `scene` in a run: its art is read for the first time, rasterised unless
// `warmCache`, in which case a run before filled the disk art cache.
void FirstVisit(benchmark::State& state, const std::string& scene, bool warmCache) {
  testing_support::TempFolder cache;
  const std::filesystem::path folder = cache.path() / "art";
  if (warmCache) GameInTheLobby(&folder).LeaveFor(scene);
  std::pair<Clock::duration, int> run;
  for (auto _ : state) {
    GameInTheLobby game(warmCache ? &folder : nullptr);
    run = game.LeaveFor(scene);
  }
  Report(state, run);
}

// Back to the lobby from `scene`, whose art is all in memory.
void BackToTheLobby(benchmark::State& state, const std::string& scene) {
  std::pair<Clock::duration, int> run;
  for (auto _ : state) {
    GameInTheLobby game(nullptr);
    game.LeaveFor(scene);
    game.test.StepSeconds(2.0f);
    run = game.LeaveFor(kMainSceneName);
  }
  Report(state, run);
}

#define SCENE_CHANGE(function, name, ...) \
  BENCHMARK_CAPTURE(function, name, __VA_ARGS__)->Unit(benchmark::kMillisecond)->Iterations(1)
SCENE_CHANGE(FirstVisit, SetTheTimeCold, kSetTheTimeSceneName, false);
SCENE_CHANGE(FirstVisit, SetTheTimeWarmCache, kSetTheTimeSceneName, true);
SCENE_CHANGE(FirstVisit, TimePuzzleMainCold, kTimePuzzleMainSceneName, false);
SCENE_CHANGE(FirstVisit, TimePuzzleMainWarmCache, kTimePuzzleMainSceneName, true);
SCENE_CHANGE(FirstVisit, CityCold, kCitySceneName, false);
SCENE_CHANGE(FirstVisit, CityWarmCache, kCitySceneName, true);
SCENE_CHANGE(FirstVisit, SettingsCold, kSettingSceneName, false);
SCENE_CHANGE(FirstVisit, SettingsWarmCache, kSettingSceneName, true);
SCENE_CHANGE(BackToTheLobby, FromSetTheTime, kSetTheTimeSceneName);

}  // namespace
