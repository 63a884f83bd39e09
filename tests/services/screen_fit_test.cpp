#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/screen.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "services/ui/narrow_landscape_ui_bootstrap.h"
#include "services/ui/near_square_background_cover.h"
#include "services/ui/near_square_canvas_fit.h"
#include "services/ui/near_square_top_pin.h"
#include "services/ui/screen_shape.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

struct Shape {
  int width;
  int height;
  bool narrow;
  bool wide;
};

TEST(ScreenShapeTest, NarrowAndWideBoundaries) {
  const Shape shapes[] = {
      {1000, 1000, true, false},  {1299, 1000, true, false}, {1300, 1000, false, false},
      {999, 1000, false, false},  {2198, 1000, false, false}, {2200, 1000, false, true},
      {0, 1000, false, false},    {1000, 0, false, false},
  };
  for (const Shape& s : shapes) {
    SCOPED_TRACE(std::to_string(s.width) + "x" + std::to_string(s.height));
    EXPECT_EQ(screen_shape::IsNarrowLandscape(s.width, s.height), s.narrow);
    EXPECT_EQ(screen_shape::IsWiderThanDesign(s.width, s.height), s.wide);
  }
}

// A scene whose one canvas is drawn for 4500 x 2048 design units.
class FitScene {
 public:
  FitScene() { engine::Screen::SetSize(1600, 900); }

  GameObject* MakeCanvas(float match = 1.0f) {
    GameObject* object = GameObject::Create("Canvas");
    object->transform().MakeRect();
    object->AddComponent<engine::Canvas>();
    auto* scaler = object->AddComponent<engine::CanvasScaler>();
    scaler->SetUiScaleMode(engine::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    scaler->SetReferenceResolution({4500, 2048});
    scaler->SetMatchWidthOrHeight(match);
    return object;
  }
  static GameObject* MakeRect(const std::string& name, GameObject* parent, Vec2 anchor,
                              Vec2 position, Vec2 size = {100, 100}) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().MakeRect();
    object->transform().SetAnchors(anchor, anchor);
    object->transform().SetAnchoredPosition(position);
    object->transform().SetSizeDelta(size);
    return object;
  }
  static engine::SpriteRenderer* MakeSprite(const std::string& name, GameObject* parent,
                                            Vec2 size, Vec3 scale = {1, 1, 1}) {
    GameObject* object = GameObject::Create(name, parent);
    object->transform().SetLocalScale(scale);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(std::make_shared<engine::Sprite>(name, nullptr, size, Vec2{0.5f, 0.5f}, 1.0f));
    return renderer;
  }
  // Loads a scene of this name built by `build` on a screen of this size.
  void Load(const std::string& name, int width, int height, std::function<void()> build) {
    engine::Screen::SetSize(width, height);
    engine::SceneManager::Register(name, std::move(build));
    test.runtime().LoadSceneNow(name);
  }
  engine::CanvasScaler& Scaler() const {
    return *GameObject::Find("Canvas")->GetComponent<engine::CanvasScaler>();
  }
  float CanvasWidth() const {
    auto* canvas = GameObject::Find("Canvas")->GetComponent<engine::Canvas>();
    canvas->UpdateLayout();
    return canvas->transform().sizeDelta().x;
  }

  testing_support::TestRuntime test;
};

TEST(NearSquareCanvasFitTest, OnlyScreensNarrowerThanFourToThreeAreFitted) {
  struct Case {
    int width;
    int height;
    bool fitted;
  };
  for (const Case c : {Case{4000, 3000, false}, Case{1330, 1000, true}, Case{1000, 1000, true},
                       Case{1920, 1080, false}}) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    FitScene scene;
    NearSquareCanvasFit::Install();
    scene.Load("Game", c.width, c.height, [&scene] { scene.MakeCanvas(); });
    EXPECT_EQ(scene.Scaler().matchWidthOrHeight() < 1.0f, c.fitted);
    // Fitted, 4:3 of the design height spans the screen's width.
    if (c.fitted) {
      EXPECT_NEAR(scene.CanvasWidth(), 2048.0f * 4 / 3, 0.5f);
    }
  }
}

// A 16:9 reference is drawn edge to edge: all of its width stays on a square screen.
TEST(NearSquareCanvasFitTest, AnEdgeToEdgeReferenceKeepsItsWholeWidth) {
  FitScene scene;
  NearSquareCanvasFit::Install();
  scene.Load("Game", 1000, 1000, [&scene] {
    scene.MakeCanvas(0.5f)->GetComponent<engine::CanvasScaler>()->SetReferenceResolution(
        {1920, 1080});
  });
  EXPECT_NEAR(scene.CanvasWidth(), 1920.0f, 0.5f);
}

TEST(NearSquareCanvasFitTest, LobbyAndSplashScenesKeepTheirMatch) {
  for (const char* name : {"MainScene", "SplashScreen", "SplashScreenX"}) {
    FitScene scene;
    NearSquareCanvasFit::Install();
    NearSquareCanvasFit::Install();
    scene.Load(name, 1000, 1000, [&scene] { scene.MakeCanvas(); });
    EXPECT_EQ(scene.Scaler().matchWidthOrHeight(), 1.0f) << name;
  }
}

TEST(NearSquareCanvasFitTest, NeverRaisesAMatchAndLeavesTheReferenceAspectAlone) {
  FitScene scene;
  scene.Load("Game", 1000, 1000, [&scene] { scene.MakeCanvas(0.2f); });
  NearSquareCanvasFit::Fit(scene.Scaler());
  EXPECT_FLOAT_EQ(scene.Scaler().matchWidthOrHeight(), 0.2f);

  engine::Screen::SetSize(4500, 2048);
  scene.Scaler().SetMatchWidthOrHeight(0.7f);
  NearSquareCanvasFit::Fit(scene.Scaler());
  EXPECT_FLOAT_EQ(scene.Scaler().matchWidthOrHeight(), 0.7f);
}

// A width-matched canvas on a 4500 x 2248 screen is 2248 units high: 200 above its design.
TEST(NearSquareTopPinTest, HoldsObjectsAtTheTopOrBottomEdge) {
  FitScene scene;
  GameObject* centred = nullptr;
  GameObject* low = nullptr;
  GameObject* plain = nullptr;
  GameObject* topAnchored = nullptr;
  scene.Load("Game", 4500, 2248, [&] {
    GameObject* canvas = scene.MakeCanvas(0.0f);
    centred = FitScene::MakeRect("Correct", canvas, {0.5f, 0.5f}, {10, 50});
    low = FitScene::MakeRect("Choice1", canvas, {0.5f, 0.5f}, {10, -300});
    topAnchored = FitScene::MakeRect("Wrong", canvas, {0.5f, 1.0f}, {0, -80});
    plain = GameObject::Create("Mark", canvas);
    plain->transform().SetLocalPosition({5, 20, 3});
  });
  NearSquareTopPin::Apply(centred, 1);
  NearSquareTopPin::Apply(low, -1);
  NearSquareTopPin::Apply(plain, 1);
  NearSquareTopPin::Apply(topAnchored, 1);
  EXPECT_EQ(centred->transform().anchoredPosition(), (Vec2{10, 150}));
  EXPECT_EQ(low->transform().anchoredPosition(), (Vec2{10, -400}));
  EXPECT_EQ(plain->transform().localPosition(), (Vec3{5, 120, 3}));
  // Already anchored to the top, it follows the edge by itself.
  EXPECT_EQ(topAnchored->transform().anchoredPosition(), (Vec2{0, -80}));

  // Applying again starts from the authored place, and a canvas of design height lifts nothing.
  NearSquareTopPin::Apply(centred, 1);
  EXPECT_EQ(centred->transform().anchoredPosition(), (Vec2{10, 150}));
  engine::Screen::SetSize(4500, 2048);
  scene.test.Step();
  EXPECT_EQ(centred->transform().anchoredPosition(), (Vec2{10, 50}));
  EXPECT_EQ(plain->transform().localPosition(), (Vec3{5, 20, 3}));
  EXPECT_EQ(NearSquareTopPin::Apply(nullptr, 1), nullptr);
}

TEST(NearSquareBackgroundCoverTest, CoversACanvasTallerThanItsTallestSprite) {
  FitScene scene;
  GameObject* background = nullptr;
  scene.Load("Game", 4500, 2248, [&] {
    background = GameObject::Create("GameBackground", scene.MakeCanvas(0.0f));
    background->transform().SetLocalScale({2, 2, 3});
    FitScene::MakeSprite("Hills", background, {100, 1200}, {1, 2, 1});
  });
  NearSquareBackgroundCover* cover = NearSquareBackgroundCover::Apply(background);
  EXPECT_EQ(cover->coverHeight(), 2400.0f);
  EXPECT_EQ(cover->Factor(), 1.0f);
  EXPECT_EQ(background->transform().localScale(), (Vec3{2, 2, 3}));
  EXPECT_EQ(NearSquareBackgroundCover::Apply(background), cover);

  engine::Screen::SetSize(4500, 3000);
  scene.test.Step();
  EXPECT_FLOAT_EQ(cover->Factor(), 1.25f);
  EXPECT_EQ(background->transform().localScale(), (Vec3{2.5f, 2.5f, 3}));
  engine::Screen::SetSize(4500, 2048);
  scene.test.Step();
  EXPECT_EQ(cover->Factor(), 1.0f);
  EXPECT_EQ(background->transform().localScale(), (Vec3{2, 2, 3}));
}

TEST(WideBackdropsTest, StretchesOnlyFullBackdropsAndLogsOnlyAboveTheTolerance) {
  struct Case {
    int width;
    const char* scene;
    bool stretched;
  };
  for (const Case c : {Case{2199, "Game", false}, Case{2200, "Game", true},
                       Case{2400, "SplashScreenX", false}}) {
    SCOPED_TRACE(std::string(c.scene) + " " + std::to_string(c.width));
    FitScene scene;
    testing_support::LogCapture log;
    engine::SpriteRenderer *full = nullptr, *narrow = nullptr, *sky = nullptr;
    scene.Load(c.scene, c.width, 1000, [&] {
      GameObject* canvas = scene.MakeCanvas();
      full = FitScene::MakeSprite("Hills", canvas, {2200, 100}, {-2, 1, 1});
      narrow = FitScene::MakeSprite("Clouds", canvas, {4399, 100});
      sky = FitScene::MakeSprite("NightSky", canvas, {4500, 100});
      sky->transform().SetLocalPosition({100, 50, 0});
    });
    NarrowLandscapeUIBootstrap::Init();
    const float f = c.width * 2048.0f / 1000.0f / 4500.0f;
    EXPECT_EQ(log.Contains("[WideBackdrops] factor="), c.stretched);
    if (c.stretched) {
      EXPECT_TRUE(log.Contains("[WideBackdrops] factor=1.001"));
      EXPECT_EQ(full->transform().localScale(), (Vec3{-2 * f, f, 1}));
      EXPECT_EQ(sky->transform().localScale(), (Vec3{f, f, 1}));
      EXPECT_EQ(sky->transform().localPosition(), (Vec3{100 * f, 50 * f, 0}));
    } else {
      EXPECT_EQ(full->transform().localScale(), (Vec3{-2, 1, 1}));
      EXPECT_EQ(sky->transform().localPosition(), (Vec3{100, 50, 0}));
    }
    EXPECT_EQ(narrow->transform().localScale(), (Vec3{1, 1, 1}));
  }
}

TEST(NarrowGameScenesTest, SplashLikeNamesGetNoGameSteps) {
  for (const char* name : {"SetTheTime", "SplashScreenX"}) {
    FitScene scene;
    GameObject* correct = nullptr;
    GameObject* background = nullptr;
    scene.Load(name, 1000, 1000, [&] {
      GameObject* canvas = scene.MakeCanvas();
      correct = FitScene::MakeRect("Correct", canvas, {0.5f, 0.5f}, {0, 0});
      background = GameObject::Create("GameBackground", canvas);
    });
    NarrowLandscapeUIBootstrap::Init();
    const bool game = std::string(name) == "SetTheTime";
    EXPECT_EQ(correct->GetComponent<NearSquareTopPin>() != nullptr, game) << name;
    EXPECT_EQ(background->GetComponent<NearSquareBackgroundCover>() != nullptr, game) << name;
  }
}

// The app root as the lobby layout expects it: a badge and a reward button that outlive scenes.
struct AppRoot {
  GameObject* badge;
  GameObject* reward;
};

AppRoot MakeAppRoot() {
  GameObject* root = GameObject::Create("CentralControl");
  GameObject::DontDestroyOnLoad(root);
  root->transform().MakeRect();
  AppRoot made{FitScene::MakeRect("Player", root, {0, 1}, {310, -112}, {560, 180}),
               FitScene::MakeRect("TimerRewardButton", root, {0, 1}, {760, -92}, {300, 110})};
  FitScene::MakeRect("TimerRewardButton", made.reward, {0.5f, 0.5f}, {0, 0});
  return made;
}

void BuildLobby() {
  GameObject* canvas = GameObject::Create("Canvas");
  canvas->transform().MakeRect();
  GameObject* ui = FitScene::MakeRect("UI", canvas, {0.5f, 0.5f}, {0, 0});
  for (auto [name, x, width] : {std::tuple{"ChangeClockButton", -400.0f, 200.0f},
                                std::tuple{"CityButton", -40.0f, 330.0f}}) {
    GameObject* button = FitScene::MakeRect(name, ui, {1, 1}, {x, -130}, {width, 200});
    button->transform().SetPivot({1, 0.5f});
  }
}

Vec2 Place(std::string_view path) {
  return GameObject::Find(path)->transform().anchoredPosition();
}

TEST(NarrowLobbyTest, LoadsTwiceAlikeAndANormalScreenRestoresTheRoot) {
  FitScene scene;
  engine::SceneManager::Register("MainScene", BuildLobby);
  engine::Screen::SetSize(1000, 1000);
  AppRoot root = MakeAppRoot();
  scene.test.runtime().LoadSceneNow("MainScene");
  NarrowLandscapeUIBootstrap::Init();

  EXPECT_EQ(GameObject::Find("Canvas/UI/CityButton")->transform().localScale(), (Vec3{0.7f, 0.7f, 1}));
  // The clock button keeps its 30-unit gap to the smaller city button.
  EXPECT_FLOAT_EQ(Place("Canvas/UI/ChangeClockButton").x, -40 - 0.7f * 330 - 30);
  EXPECT_EQ(root.badge->transform().localScale(), (Vec3{0.8f, 0.8f, 1}));
  EXPECT_EQ(root.reward->transform().localScale(), (Vec3{0.7f, 0.7f, 1}));
  // Right of the badge, it keeps its gap to the badge's smaller right edge.
  const float narrowX = 760 - 0.2f * 280 - 0.3f * 150;
  EXPECT_FLOAT_EQ(root.reward->transform().anchoredPosition().x, narrowX);

  scene.test.runtime().LoadSceneNow("MainScene");
  EXPECT_FLOAT_EQ(root.reward->transform().anchoredPosition().x, narrowX);
  EXPECT_EQ(root.reward->transform().localScale(), (Vec3{0.7f, 0.7f, 1}));
  EXPECT_FLOAT_EQ(Place("Canvas/UI/ChangeClockButton").x, -40 - 0.7f * 330 - 30);

  engine::Screen::SetSize(1920, 1080);
  scene.test.runtime().LoadSceneNow("MainScene");
  EXPECT_EQ(root.reward->transform().anchoredPosition(), (Vec2{760, -92}));
  EXPECT_EQ(root.reward->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(root.badge->transform().localScale(), (Vec3{1, 1, 1}));
  EXPECT_EQ(Place("Canvas/UI/ChangeClockButton"), (Vec2{-400, -130}));
}

TEST(ScreenRefitTest, AResizedWindowIsFittedAsANewScreen) {
  FitScene scene;
  engine::SceneManager::Register("MainScene", BuildLobby);
  engine::Screen::SetSize(1920, 1080);
  AppRoot root = MakeAppRoot();
  scene.test.runtime().LoadSceneNow("MainScene");
  NearSquareCanvasFit::Install();
  NarrowLandscapeUIBootstrap::Init();
  GameObject* city = GameObject::Find("Canvas/UI/CityButton");

  for (int round = 0; round < 2; ++round) {
    engine::Screen::SetSize(1000, 1000);
    scene.test.Step();
    EXPECT_EQ(city->transform().localScale(), (Vec3{0.7f, 0.7f, 1}));
    EXPECT_FLOAT_EQ(Place("Canvas/UI/ChangeClockButton").x, -40 - 0.7f * 330 - 30);
    EXPECT_EQ(root.badge->transform().localScale(), (Vec3{0.8f, 0.8f, 1}));

    engine::Screen::SetSize(1600, 900);
    scene.test.Step();
    EXPECT_EQ(city->transform().localScale(), (Vec3{1, 1, 1}));
    EXPECT_EQ(Place("Canvas/UI/ChangeClockButton"), (Vec2{-400, -130}));
    EXPECT_EQ(root.badge->transform().localScale(), (Vec3{1, 1, 1}));
  }
}

TEST(ScreenRefitTest, AGameCanvasAndClockFollowTheWindowsShape) {
  FitScene scene;
  scene.Load("SetTheTime", 1920, 1080, [&scene] {
    GameObject* canvas = scene.MakeCanvas();
    GameObject::Create("Clock", canvas)->transform().SetLocalScale({150, 150, 1});
  });
  NearSquareCanvasFit::Install();
  NarrowLandscapeUIBootstrap::Init();
  GameObject* clock = GameObject::Find("Canvas/Clock");

  engine::Screen::SetSize(2400, 1000);
  scene.test.Step();
  EXPECT_FLOAT_EQ(clock->transform().localScale().x, 150 * 1.15f);
  engine::Screen::SetSize(1000, 1000);
  scene.test.Step();
  EXPECT_EQ(clock->transform().localScale(), (Vec3{150, 150, 1}));
  EXPECT_LT(scene.Scaler().matchWidthOrHeight(), 1.0f);
  engine::Screen::SetSize(1920, 1080);
  scene.test.Step();
  EXPECT_EQ(scene.Scaler().matchWidthOrHeight(), 1.0f);
}

}  // namespace
