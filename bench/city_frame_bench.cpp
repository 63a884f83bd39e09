#include <benchmark/benchmark.h>

#include <string>

#include "city/city_catalog.h"
#include "city/city_category.h"
#include "city/city_control_manager.h"
#include "city/city_record.h"
#include "city/city_scene.h"
#include "engine/backends/headless/headless_backend.h"
#include "services/player/game_user_manager.h"
#include "support/city_run.h"

namespace {

using testing_support::CityRun;

// Every item of the catalogue in the child's record, houses and decorations spread along the
// town.
void OwnEverything() {
  PlayerProfile& player = GameUserManager::Player();
  float x = -70.0f;
  for (const CityItemSpec& spec : CityCatalog()) {
    const std::string name = city_category::MakeName(spec.category, spec.index);
    if (city_category::KeepsPosition(spec.category)) {
      city_record::SetPosition(player, spec.category, name, {x, spec.place.y});
      x += 9.0f;
    } else {
      city_record::AddOwned(player, spec.category, name);
    }
  }
}

// One whole frame of a full town, walkers, vehicles, balloons and clouds all moving, drawn into
// the offscreen surface or not drawn at all. At dusk the evening and night layers both show.
void FullTownFrame(benchmark::State& state, bool drawn, int hour = 19) {
  CityRun run({.coins = 100, .hour = hour, .minute = 15});
  OwnEverything();
  run.Enter();
  run.test.StepSeconds(3.0f);
  run.backend->SetRenderEveryFrame(drawn);
  for (auto _ : state) run.test.Step();
  if (run.city().tutorialProgress != 0) state.SkipWithError("the tutorial ran");
}

void BM_CityFrameFullTownDrawn(benchmark::State& state) {
  FullTownFrame(state, true);
}
void BM_CityFrameFullTownDrawnByDay(benchmark::State& state) {
  FullTownFrame(state, true, 12);
}
void BM_CityFrameFullTownUndrawn(benchmark::State& state) {
  FullTownFrame(state, false);
}

// From loading the scene to its first frame, with every item placed. The pictures are read on the
// first visit of a run (timed by the first figure), later visits find them loaded.
void StartFullTown(benchmark::State& state, bool firstVisit) {
  CityRun run({.coins = 100});
  OwnEverything();
  if (!firstVisit) run.Enter();
  for (auto _ : state) {
    run.test.runtime().LoadSceneNow(kCitySceneName);
    run.test.Step();
  }
}

BENCHMARK(BM_CityFrameFullTownDrawn)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFrameFullTownDrawnByDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CityFrameFullTownUndrawn)->Unit(benchmark::kMillisecond);
void BM_CityStartFullTownFirstVisit(benchmark::State& state) {
  StartFullTown(state, true);
}
void BM_CityStartFullTownLaterVisit(benchmark::State& state) {
  StartFullTown(state, false);
}
BENCHMARK(BM_CityStartFullTownFirstVisit)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_CityStartFullTownLaterVisit)->Unit(benchmark::kMillisecond);

}  // namespace
