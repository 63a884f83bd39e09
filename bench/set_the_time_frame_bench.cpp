#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "main/scene_registry.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/sprites.h"
#include "main/game_host.h"
#include "engine/render/camera.h"
#include "games/set_the_time/set_the_time_control.h"
#include "games/set_the_time/set_the_time_scene.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

namespace {

// A point on the clock in the direction of `degrees`, clockwise from twelve.
engine::Vec2 ClockPoint(const SetTheTimeControl& control, float degrees) {
  const engine::Transform& centre = control.drag.clickOnClock->transform();
  const float radius = 1.5f * centre.lossyScale().x;
  const float radians = degrees * engine::kDegToRad;
  const engine::Vec3 world =
      centre.position() + engine::Vec3{radius * std::sin(radians), radius * std::cos(radians), 0};
  return engine::Camera::main()->WorldToScreenPoint(world).xy();
}

// One whole frame of the game while the child's finger turns the minute hand by a degree a frame,
// drawn into the offscreen surface or, to show the game's own share, not drawn at all. At night
// the darkening overlay is drawn too.
void DragTheMinuteHand(benchmark::State& state, bool night, bool drawn) {
  testing_support::TestRuntime test;
  testing_support::PointerScript pointer(test);
  engine::HeadlessBackend& backend = engine::HeadlessBackend::Install(test.runtime());
  // Art at the quality the game gives a window of this size.
  engine::Sprites::SetSvgQuality(ArtQualityFor(1600, 900));
  test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
  engine::Prefs::SetInt("Language", LanguageCatalog::ByCode("en").Index);
  RegisterGameScenes();
  engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
  test.runtime().LoadSceneNow("Boot");
  CentralControl::Instance()->EnablePlayer(false);
  test.runtime().LoadSceneNow(kSetTheTimeSceneName);
  auto* control = engine::GameObject::Find("Canvas")->GetComponent<SetTheTimeControl>();
  while (!control->isNextQuest || control->lockCheck || control->clock.isAnimating()) test.Step();
  // Ten past ten in the morning, or in the evening.
  control->clock.SetTime(ClockFaceModel::MakeTime(60.0f, 300.0f, night), night);

  const float start = control->clock.finalAngle()[ClockFaceModel::kMinute];
  float degrees = start;
  pointer.Down(ClockPoint(*control, degrees));
  test.Step(2);
  backend.SetRenderEveryFrame(drawn);
  // Followed at some frame: a whole turn brings the hand back to where it began.
  bool followed = false;
  for (auto _ : state) {
    degrees = std::fmod(degrees + 1.0f, 360.0f);
    pointer.Move(ClockPoint(*control, degrees));
    followed |= control->clock.finalAngle()[ClockFaceModel::kMinute] != start;
  }
  if (state.iterations() > 12 && !followed) {
    state.SkipWithError("the minute hand did not follow the finger");
  }
}

void BM_SetTheTimeFrameDraggingByDay(benchmark::State& state) {
  DragTheMinuteHand(state, false, true);
}
void BM_SetTheTimeFrameDraggingAtNight(benchmark::State& state) {
  DragTheMinuteHand(state, true, true);
}
void BM_SetTheTimeFrameDraggingUndrawn(benchmark::State& state) {
  DragTheMinuteHand(state, false, false);
}
BENCHMARK(BM_SetTheTimeFrameDraggingByDay)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTheTimeFrameDraggingAtNight)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetTheTimeFrameDraggingUndrawn)->Unit(benchmark::kMillisecond);

}  // namespace
