#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/loading/loading_animation.h"
#include "app/loading/loading_scene.h"
#include "app/root/central_control.h"
#include "app/splash/splash_scene.h"
#include "services/ui/ui_builder.h"
#include "engine/core/main_thread_queue.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/button.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "support/log_capture.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

constexpr const char* kNextScene = "LoadingOverlayNextScene";
int clicksInNextScene = 0;

// A scene the overlay is carried into: its own camera and a button over the whole screen.
void BuildNextScene() {
  GameObject* camera = GameObject::Create("Main Camera");
  camera->SetTag(engine::Camera::kMainCameraTag);
  camera->AddComponent<engine::Camera>();
  GameObject* canvas = GameObject::Create("Canvas");
  ui::MakeCanvas(canvas, 0);
  ui::MakeButton("Everything", canvas, ui::Fill(), "")->onClick().Connect([] {
    ++clicksInNextScene;
  });
}

// The app root of the splash scene, with the overlay's template registered as the game does.
class LoadingOverlayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    clicksInNextScene = 0;
    backend = &engine::HeadlessBackend::Install(test.runtime());
    RegisterLoadingScene();
    engine::SceneManager::Register(kSplashSceneName, BuildSplashScene);
    engine::SceneManager::Register(kNextScene, BuildNextScene);
    test.runtime().LoadSceneNow(kSplashSceneName);
    test.Step();
    root = CentralControl::Instance();
  }

  int Overlays() const {
    int count = 0;
    for (const auto& child : root->gameObject().children())
      count += child->name() == "LoadingScene" && !child->destroyPending();
    return count;
  }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer{test};
  CentralControl* root = nullptr;
  engine::HeadlessBackend* backend = nullptr;
};

TEST_F(LoadingOverlayTest, OpensUnderTheRootAndClosesSevenTenthsOfASecondAfterTheNextCall) {
  root->InitLoading(true);
  ASSERT_TRUE(root->loadingScene);
  EXPECT_EQ(root->loadingScene->parent(), &root->gameObject());
  EXPECT_NE(root->loadingScene->GetComponent<LoadingAnimation>(), nullptr);
  EXPECT_EQ(root->loadingScene->transform().localPosition(), (engine::Vec3{0, 0, 0}));
  EXPECT_EQ(Overlays(), 1);

  test.StepSeconds(2.0f);
  EXPECT_EQ(Overlays(), 1) << "it stays until it is asked to close";
  root->InitLoading(false);
  test.StepSeconds(0.65f);
  EXPECT_EQ(Overlays(), 1);
  test.StepSeconds(0.1f);
  EXPECT_EQ(Overlays(), 0);
  EXPECT_FALSE(root->loadingScene);
}

TEST_F(LoadingOverlayTest, AskingTwiceInARowClosesTheOverlayTheFirstCallShowed) {
  root->InitLoading(true);
  root->InitLoading(true);
  test.Step();
  EXPECT_EQ(Overlays(), 1);
  test.StepSeconds(0.75f);
  EXPECT_EQ(Overlays(), 0);

  root->InitLoading(true);
  EXPECT_EQ(Overlays(), 1) << "once gone, the next request shows a new one";
}

TEST_F(LoadingOverlayTest, ClosingWhenNoneShowsDoesNothing) {
  testing_support::LogCapture log;
  root->InitLoading(false);
  test.StepSeconds(1.0f);
  EXPECT_EQ(Overlays(), 0);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

TEST_F(LoadingOverlayTest, CoversTheNextSceneUntilItClosesAndTakesItsCamera) {
  root->InitLoading(true);
  engine::SceneManager::LoadScene(kNextScene);
  test.Step(2);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), kNextScene);
  ASSERT_EQ(Overlays(), 1) << "the overlay outlives the scene that showed it";
  auto* overlay = root->loadingScene->GetComponent<LoadingAnimation>();
  ASSERT_TRUE(overlay->currentCamera);
  EXPECT_EQ(overlay->currentCamera.get(), root->GetComponent<engine::Canvas>());
  EXPECT_EQ(overlay->currentCamera->worldCamera(),
            GameObject::Find("Main Camera")->GetComponent<engine::Camera>());

  pointer.Tap({800, 450});
  EXPECT_EQ(clicksInNextScene, 0) << "taps land on the overlay";
  root->InitLoading(false);
  test.StepSeconds(0.75f);
  pointer.Tap({800, 450});
  EXPECT_EQ(clicksInNextScene, 1);
}

// Opened in a frame, as a tap opens it: the scene under it is not drawn from that frame on, so its
// pictures are free to go, on a screen of any shape.
TEST_F(LoadingOverlayTest, TheSceneUnderItIsNotDrawnFromTheFrameItOpensIn) {
  backend->SetRenderEveryFrame(true);
  engine::SceneManager::LoadScene(kNextScene);
  test.Step();
  auto picture = std::make_shared<engine::Sprite>("Under", engine::Texture::Create(8, 8),
                                                  engine::Vec2{8, 8});
  GameObject* canvas = GameObject::Find("Canvas");
  ASSERT_TRUE(canvas);
  ui::MakeImage("Under", canvas, ui::Fill(), "")->SetSprite(picture);
  for (auto [width, height] : {std::pair{1000, 1000}, std::pair{1600, 900}, std::pair{2400, 1000}}) {
    SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
    engine::Screen::SetSize(width, height);
    test.Step();
    const std::optional<double> shownBefore = picture->texture()->lastShown();
    ASSERT_TRUE(shownBefore);

    engine::MainThreadQueue::Post([&] { root->InitLoading(true); });
    test.StepSeconds(1.0f);
    EXPECT_EQ(picture->texture()->lastShown(), shownBefore);

    root->InitLoading(false);
    test.StepSeconds(0.75f);
    EXPECT_GT(picture->texture()->lastShown(), shownBefore) << "shown again once it has closed";
  }
}

TEST_F(LoadingOverlayTest, TheFlagIsSetAtTheEndOfTheFirstFullCycle) {
  root->InitLoading(true);
  auto* overlay = root->loadingScene->GetComponent<LoadingAnimation>();
  test.StepSeconds(1.1f);
  EXPECT_FALSE(overlay->IsOneFullAnimationCompleted());
  test.StepSeconds(0.2f);
  EXPECT_TRUE(overlay->IsOneFullAnimationCompleted());
  test.StepSeconds(1.5f);
  EXPECT_TRUE(overlay->IsOneFullAnimationCompleted()) << "it stays set";
}

}  // namespace
