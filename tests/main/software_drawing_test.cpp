// Every scene drawn by the software renderer from copies of the drawn size looks as it did when
// the renderer stretched and triangulated the art itself.
#include <gtest/gtest.h>

#include <string>

#include "app/splash/splash_scene.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_builder.h"
#include "scene_opening.h"
#include "support/software_canvas.h"
#include "support/test_runtime.h"

namespace {

using engine::DrawListRenderer;

struct Shape {
  int width;
  int height;
};

// Started as the game starts, splash first, then `scene` opened and settled; its frame as built
// for drawing.
engine::DrawList SettledFrame(const std::string& scene, Shape shape) {
  testing_support::TestRuntime test;
  main_tests::OpenSceneAsTheGameDoes(test, scene, shape.width, shape.height,
                                     scene == kSplashSceneName ? 2.0f : 3.0f);
  engine::DrawList list;
  engine::FrameBuilder::Build(list);
  return list;
}

class SoftwareDrawingTest : public ::testing::TestWithParam<const char*> {};

TEST_P(SoftwareDrawingTest, LooksAsItDidWithTheRenderersOwnStretch) {
  for (Shape shape : {Shape{1600, 900}, Shape{1000, 1000}}) {
    engine::DrawList list = SettledFrame(GetParam(), shape);
    testing_support::SoftwareCanvas oneToOne(shape.width, shape.height);
    testing_support::SoftwareCanvas stretched(shape.width, shape.height,
                                              DrawListRenderer::Copies::Stretched);
    ASSERT_TRUE(oneToOne.Draw(list));
    ASSERT_TRUE(stretched.Draw(list));
    // Upright copies come out the same to the pixel; only the outlines of turned pieces (clock
    // hands, puzzle pieces) fall on pixels a little differently, well under 1% of the screen.
    testing_support::PixelDifference difference =
        testing_support::Compare(oneToOne.surface(), stretched.surface());
    EXPECT_LT(difference.shareOver, 0.006) << shape.width << "x" << shape.height;
    EXPECT_LT(difference.mean, 0.3) << shape.width << "x" << shape.height;
  }
}

INSTANTIATE_TEST_SUITE_P(EveryScene, SoftwareDrawingTest,
                         ::testing::Values("SplashScreen", "MainScene", "SetTheTime", "TellTheTime",
                                           "ExploreTheClock", "TakeTheQuiz", "StopTheClock",
                                           "DigitalToAnalog", "LearnTheTime", "TimePuzzle",
                                           "TimePuzzleMain", "City", "SettingScene"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.param);
                         });

}  // namespace
