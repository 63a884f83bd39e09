#include <gtest/gtest.h>

#include "city/camera_move.h"
#include "city/city_control_manager.h"
#include "engine/core/scene.h"
#include "engine/input/input.h"
#include "engine/platform/prefs.h"
#include "engine/render/slider.h"
#include "support/city_run.h"

namespace {

using testing_support::CityRun;

float CameraX(CityRun& run) {
  return run.camera().transform().position().x;
}

TEST(CityCamera, OnAWideScreenTheCameraRangeLeavesHalfAViewAtEachEnd) {
  EXPECT_NEAR(CameraMove::MarginFor(1920, 1080), 9.1022f, 1e-4f);
  EXPECT_NEAR(CameraMove::MarginFor(2048, 1536), 6.8267f, 1e-4f);
  CityRun run({.width = 1920, .height = 1080});
  run.Enter();
  EXPECT_NEAR(run.camera().minX, -69.648f, 1e-3f);
  EXPECT_NEAR(run.camera().maxX, 69.648f, 1e-3f);
}

TEST(CityCamera, AFirstVisitStartsInTheMiddle) {
  CityRun run({});
  run.Enter();
  EXPECT_FLOAT_EQ(CameraX(run), 0.0f);
  EXPECT_FLOAT_EQ(run.camera().minimapSlider->value(), 0.5f);
  EXPECT_FALSE(run.camera().isStart);
}

TEST(CityCamera, TheSliderEndsAreTheRangeEndsAndNoDragLeavesTheRange) {
  CityRun run({});
  run.Enter();
  run.camera().minimapSlider->SetValue(0.0f);
  EXPECT_FLOAT_EQ(CameraX(run), run.camera().minX);
  run.camera().minimapSlider->SetValue(1.0f);
  EXPECT_FLOAT_EQ(CameraX(run), run.camera().maxX);
  // A long drag to the left pans to the right and stops at the end.
  for (int i = 0; i < 6; ++i) run.pointer.Drag({1400, 450}, {200, 450}, 6);
  EXPECT_FLOAT_EQ(CameraX(run), run.camera().maxX);
  for (int i = 0; i < 40; ++i) run.pointer.Drag({200, 450}, {1400, 450}, 6);
  EXPECT_FLOAT_EQ(CameraX(run), run.camera().minX);
  EXPECT_FLOAT_EQ(run.camera().minimapSlider->value(), 0.0f);
}

TEST(CityCamera, AStoredPlaceOutsideTheRangeIsUsedUntilTheFirstMove) {
  CityRun run({});
  engine::Prefs::SetFloat(CameraMove::kCameraPositionKey, 75.0f);
  engine::Prefs::SetFloat(CameraMove::kMinimapPositionKey, 1.0f);
  run.Enter();
  EXPECT_FLOAT_EQ(CameraX(run), 75.0f);
  run.pointer.Drag({800, 450}, {790, 430}, 3);
  run.pointer.Drag({800, 450}, {700, 450}, 3);
  EXPECT_FLOAT_EQ(CameraX(run), run.camera().maxX);
}

TEST(CityCamera, WithTheShopOpenDragsDoNotMoveTheTown) {
  CityRun run({});
  run.Enter();
  run.city().OpenShop();
  run.test.Step();
  EXPECT_FALSE(run.city().miniMap->activeSelf());
  const float before = CameraX(run);
  run.camera().updateStartMove({0, 0});
  run.pointer.Drag({1500, 60}, {1000, 60}, 5);
  EXPECT_FLOAT_EQ(CameraX(run), before);
}

TEST(CityCamera, TheCitySwitchesMultiTouchOffForGood) {
  CityRun run({});
  engine::Input::SetMultiTouchEnabled(true);
  run.Enter();
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
  run.Leave();
  EXPECT_FALSE(engine::Input::multiTouchEnabled());
}

TEST(CityCamera, TheWayHomeIsRefusedInTheStartPhase) {
  CityRun run({});
  run.Enter();
  run.camera().SetIsCameraStart(true);
  run.city().backHome();
  run.test.Step(2);
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), "City");
}

}  // namespace
