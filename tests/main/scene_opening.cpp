#include "scene_opening.h"

#include "app/splash/splash_scene.h"
#include "engine/core/runtime.h"
#include "engine/render/sprites.h"
#include "main/game_host.h"
#include "main/scene_registry.h"
#include "services/language/language_fonts.h"
#include "services/ui/narrow_landscape_ui_bootstrap.h"
#include "services/ui/near_square_canvas_fit.h"

namespace main_tests {

engine::HeadlessBackend& OpenSceneAsTheGameDoes(testing_support::TestRuntime& test,
                                                const std::string& scene, int width, int height,
                                                float seconds) {
  engine::HeadlessBackend& backend =
      engine::HeadlessBackend::Install(test.runtime(), {width, height, false});
  engine::Sprites::SetSvgQuality(ArtQualityFor(width, height));
  RegisterGameScenes();
  NearSquareCanvasFit::Install();
  test.runtime().LoadSceneNow(kSplashSceneName);
  LanguageFonts::Install();
  NarrowLandscapeUIBootstrap::Init();
  test.Step(2);
  if (scene != kSplashSceneName) test.runtime().LoadSceneNow(scene);
  test.StepSeconds(seconds);
  return backend;
}

}  // namespace main_tests
