#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "games/stop_the_clock/stop_the_clock_scene.h"
#include "games/stop_the_clock/time_stop_control.h"
#include "games/take_the_quiz/take_the_quiz_scene.h"
#include "games/take_the_quiz/time_quiz_control.h"
#include "games/time_puzzle/time_puzzle_control.h"
#include "games/time_puzzle/time_puzzle_scene.h"
#include "games/time_puzzle_main/time_puzzle_main.h"
#include "games/time_puzzle_main/time_puzzle_main_scene.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "services/spoken_time/common_used.h"
#include "support/test_runtime.h"

namespace {

// The app from its root into one game scene, headless.
class GameRun {
 public:
  // `design` is the puzzle the picker would have chosen.
  explicit GameRun(const char* scene, const char* design = "")
      : backend(engine::HeadlessBackend::Install(test.runtime())) {
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode("en").Index);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test.runtime().LoadSceneNow("Boot");
    CommonUsed::loadTimeAudio();
    CentralControl::Instance()->EnablePlayer(false);
    TimePuzzleMain::puzzleConfig = design;
    test.runtime().LoadSceneNow(scene);
    test.Step();
  }

  template <class Control>
  Control& Find() {
    return *engine::GameObject::Find("Canvas")->GetComponent<Control>();
  }

  testing_support::TestRuntime test;
  engine::HeadlessBackend& backend;
};

void Frames(benchmark::State& state, GameRun& run, bool drawn) {
  run.backend.SetRenderEveryFrame(drawn);
  for (auto _ : state) run.test.Step();
}

// A question open: the clocks shown, the hint hand pulsing over the right one.
void QuizFrame(benchmark::State& state, bool drawn) {
  GameRun run(kTakeTheQuizSceneName);
  auto& control = run.Find<TimeQuizControl>();
  while (control.lockCheck) run.test.Step();
  Frames(state, run, drawn);
}

// The clock running at its fastest speed button, the stop button live.
void StopFrame(benchmark::State& state, bool drawn) {
  GameRun run(kStopTheClockSceneName);
  auto& control = run.Find<TimeStopControl>();
  control.SetSpeed(2);
  control.startGame();
  while (control.lockCheck) run.test.Step();
  // Long enough that the run never ends while measured.
  control.clock.SetCount(1 << 30);
  Frames(state, run, drawn);
}

// The strip settled, the centred design grown.
void PickerFrame(benchmark::State& state, bool drawn) {
  GameRun run(kTimePuzzleMainSceneName);
  auto& control = run.Find<TimePuzzleMain>();
  run.test.Step(2);
  while (control.animationLock) run.test.Step();
  Frames(state, run, drawn);
}

// The first piece dealt, the hint hand sliding from the tray to the clock.
void PuzzleFrame(benchmark::State& state, bool drawn) {
  GameRun run(kTimePuzzleSceneName, "Sky");
  Frames(state, run, drawn);
}

void BM_QuizFrameDrawn(benchmark::State& state) {
  QuizFrame(state, true);
}
void BM_QuizFrameUndrawn(benchmark::State& state) {
  QuizFrame(state, false);
}
void BM_StopTheClockFrameDrawn(benchmark::State& state) {
  StopFrame(state, true);
}
void BM_StopTheClockFrameUndrawn(benchmark::State& state) {
  StopFrame(state, false);
}
void BM_PuzzlePickerFrameDrawn(benchmark::State& state) {
  PickerFrame(state, true);
}
void BM_PuzzlePickerFrameUndrawn(benchmark::State& state) {
  PickerFrame(state, false);
}
void BM_ClockPuzzleFrameDrawn(benchmark::State& state) {
  PuzzleFrame(state, true);
}
void BM_ClockPuzzleFrameUndrawn(benchmark::State& state) {
  PuzzleFrame(state, false);
}

// Dealing a whole design: the pieces in random order without repeats, then both hands.
void BM_ClockPuzzleDeal(benchmark::State& state) {
  GameRun run(kTimePuzzleSceneName, "Toys");
  auto& control = run.Find<TimePuzzleControl>();
  const std::int32_t deals = control.pieces() + 2;
  for (auto _ : state) {
    control.count = 0;
    control.numbExist.clear();
    for (std::int32_t deal = 0; deal < deals; ++deal) control.preparePuzzle();
    benchmark::DoNotOptimize(control.randIndex);
  }
  if (control.randIndex != deals) state.SkipWithError("the minute hand was not dealt last");
}

BENCHMARK(BM_QuizFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_QuizFrameUndrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StopTheClockFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StopTheClockFrameUndrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PuzzlePickerFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PuzzlePickerFrameUndrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockPuzzleFrameDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ClockPuzzleFrameUndrawn)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ClockPuzzleDeal)->Unit(benchmark::kMicrosecond);

}  // namespace
