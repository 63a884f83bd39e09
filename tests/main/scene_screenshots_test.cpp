// Every scene on the four screen shapes we fit, for looking at by eye:
//   main_tests --gtest_also_run_disabled_tests --gtest_filter='*SceneScreenshots*'
// The pictures go to /tmp/fit_<scene>_<width>x<height>.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/splash/splash_scene.h"
#include "engine/backends/headless/headless_backend.h"
#include "scene_opening.h"
#include "support/test_runtime.h"

namespace {

struct Size {
  int width;
  int height;
};

void Shoot(const std::string& scene, Size size, float seconds) {
  testing_support::TestRuntime test;
  engine::HeadlessBackend& backend =
      main_tests::OpenSceneAsTheGameDoes(test, scene, size.width, size.height, seconds);
  const std::string name = "/tmp/fit_" + scene + "_" + std::to_string(size.width) + "x" +
                           std::to_string(size.height) + ".png";
  EXPECT_TRUE(backend.SaveScreenshot(name)) << name;
}

TEST(SceneScreenshots, DISABLED_EverySceneOnEveryShape) {
  const char* scenes[] = {"SplashScreen",   "MainScene",   "SetTheTime",      "TellTheTime",
                          "ExploreTheClock", "TakeTheQuiz", "StopTheClock",    "DigitalToAnalog",
                          "LearnTheTime",   "TimePuzzle",  "TimePuzzleMain", "City",
                          "SettingScene"};
  // FIT_SCENE=Name limits the run to one scene.
  const char* only = std::getenv("FIT_SCENE");
  for (const char* scene : scenes)
    if (!only || std::string(only) == scene)
      for (Size size : {Size{1000, 1000}, Size{1330, 1000}, Size{1920, 1080}, Size{2400, 1000}})
        Shoot(scene, size, std::string(scene) == kSplashSceneName ? 2.0f : 3.0f);
}

}  // namespace
