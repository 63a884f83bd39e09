#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <array>
#include <cmath>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/resources.h"
#include "engine/render/camera.h"
#include "engine/render/canvas.h"
#include "engine/render/canvas_scaler.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_builder.h"
#include "engine/render/image.h"
#include "engine/render/raw_image.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::Camera;
using engine::Canvas;
using engine::CanvasScaler;
using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

struct Rgba {
  int r, g, b, a;
  bool operator==(const Rgba&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Rgba& c) {
  return out << "(" << c.r << ", " << c.g << ", " << c.b << ", " << c.a << ")";
}

// The pixel at (x, y) of a PNG, y counted from the bottom as the screen counts it.
Rgba PixelAt(SDL_Surface* image, int x, int y) {
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(image, SDL_PIXELFORMAT_RGBA32, 0);
  const Uint8* p =
      static_cast<const Uint8*>(rgba->pixels) + (rgba->h - 1 - y) * rgba->pitch + 4 * x;
  Rgba color{p[0], p[1], p[2], p[3]};
  SDL_FreeSurface(rgba);
  return color;
}

bool Near(const Rgba& a, const Rgba& b, int tolerance = 3) {
  return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
         std::abs(a.b - b.b) <= tolerance;
}

class RenderTest : public ::testing::Test {
 protected:
  RenderTest() { engine::Resources::SetRoot(ui_test::FixturesRoot()); }

  Camera* MakeMainCamera(float size, Vec3 position = {0, 0, -10}) {
    GameObject* object = GameObject::Create("Main Camera");
    object->SetTag(Camera::kMainCameraTag);
    object->transform().SetPosition(position);
    auto* camera = object->AddComponent<Camera>();
    camera->SetOrthographicSize(size);
    return camera;
  }

  engine::SpriteRenderer* MakeSprite(const char* name, Vec3 position, const char* path) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(position);
    auto* renderer = object->AddComponent<engine::SpriteRenderer>();
    renderer->SetSprite(engine::Sprites::Load(path));
    return renderer;
  }

  // Renders the scene to a PNG in a temp folder and loads it back.
  SDL_Surface* Screenshot(engine::HeadlessBackend& backend) {
    auto file = temp_.path() / "shot.png";
    EXPECT_TRUE(backend.SaveScreenshot(file));
    return IMG_Load(file.c_str());
  }

  testing_support::TempFolder temp_;
  testing_support::TestRuntime test_;
};

struct ScalerCase {
  Vec2 reference;
  float match;
  int width, height;
  float scale;
  Vec2 canvasSize;
};

class CanvasScalerLayoutTest : public ::testing::TestWithParam<ScalerCase> {};

TEST_P(CanvasScalerLayoutTest, SizesTheCanvasToTheScreenOverTheScale) {
  const ScalerCase& c = GetParam();
  testing_support::TestRuntime test;
  engine::Screen::SetSize(c.width, c.height);
  Canvas* canvas = ui_test::MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution(c.reference);
  scaler->SetMatchWidthOrHeight(c.match);
  canvas->UpdateLayout();

  EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
  engine::Rect rect = canvas->transform().rect();
  EXPECT_NEAR(rect.width, c.canvasSize.x, 0.05);
  EXPECT_NEAR(rect.height, c.canvasSize.y, 0.05);
  Vec3 corners[4];
  canvas->transform().GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 0, 1e-3);
  EXPECT_NEAR(corners[0].y, 0, 1e-3);
  EXPECT_NEAR(corners[2].x, c.width, 1e-2);
  EXPECT_NEAR(corners[2].y, c.height, 1e-2);
}

INSTANTIATE_TEST_SUITE_P(
    Screens, CanvasScalerLayoutTest,
    ::testing::Values(
        // Same aspect as the reference: every match gives the same scale.
        ScalerCase{{1920, 1080}, 0.5f, 1600, 900, 0.833333f, {1920, 1080}},
        ScalerCase{{1920, 1080}, 0.0f, 1600, 1200, 0.833333f, {1920, 1440}},
        ScalerCase{{1920, 1080}, 1.0f, 1600, 1200, 1.111111f, {1440, 1080}},
        // Half way in log space: the geometric mean of 0.8333 and 1.1111.
        ScalerCase{{1920, 1080}, 0.5f, 1600, 1200, 0.962250f, {1662.77f, 1247.08f}},
        ScalerCase{{2732, 2048}, 1.0f, 1600, 900, 0.439453f, {3640.89f, 2048}}),
    [](const ::testing::TestParamInfo<ScalerCase>& info) {
      const ScalerCase& c = info.param;
      return "Reference" + std::to_string(static_cast<int>(c.reference.x)) + "x" +
             std::to_string(static_cast<int>(c.reference.y)) + "Match" +
             std::to_string(static_cast<int>(c.match * 100)) + "At" + std::to_string(c.width) +
             "x" + std::to_string(c.height);
    });

TEST_F(RenderTest, ChildRectsFollowAnchorsUnderAScaledCanvas) {
  engine::Screen::SetSize(1600, 900);
  Canvas* canvas = ui_test::MakeCanvas("Canvas");
  auto* scaler = canvas->gameObject().AddComponent<CanvasScaler>();
  scaler->SetUiScaleMode(CanvasScaler::ScaleMode::ScaleWithScreenSize);
  scaler->SetReferenceResolution({1920, 1080});
  scaler->SetMatchWidthOrHeight(0.5f);
  canvas->UpdateLayout();
  // Pinned 12 units in from the top-right corner, 240 x 120 units.
  GameObject* badge = ui_test::UiObject("Badge", &canvas->gameObject(), {1, 1}, {1, 1}, {240, 120},
                                        {-12, -12}, {1, 1});
  // Stretched along the bottom with 100-unit margins, 60 units high.
  GameObject* bar = ui_test::UiObject("Bar", &canvas->gameObject(), {0, 0}, {1, 0}, {-200, 60},
                                      {0, 0}, {0.5f, 0});

  const float scale = 1600.0f / 1920.0f;
  Vec3 corners[4];
  badge->transform().GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1600 - 12 * scale, 1e-2);
  EXPECT_NEAR(corners[2].y, 900 - 12 * scale, 1e-2);
  EXPECT_NEAR(corners[0].x, 1600 - 252 * scale, 1e-2);
  EXPECT_NEAR(corners[0].y, 900 - 132 * scale, 1e-2);
  bar->transform().GetWorldCorners(corners);
  EXPECT_NEAR(corners[0].x, 100 * scale, 1e-2);
  EXPECT_NEAR(corners[0].y, 0, 1e-2);
  EXPECT_NEAR(corners[2].x, 1600 - 100 * scale, 1e-2);
  EXPECT_NEAR(corners[2].y, 60 * scale, 1e-2);

  // The canvas follows a resized window on the next frame.
  engine::HeadlessBackend::Install(test_.runtime(), {1920, 1080});
  test_.Step();
  badge->transform().GetWorldCorners(corners);
  EXPECT_NEAR(corners[2].x, 1920 - 12, 1e-2);
  EXPECT_NEAR(corners[2].y, 1080 - 12, 1e-2);
}

TEST_F(RenderTest, CameraConversionsRoundTrip) {
  engine::Screen::SetSize(1600, 900);
  Camera* camera = MakeMainCamera(5, {3, 2, -10});

  Vec3 centre = camera->WorldToScreenPoint({3, 2, 0});
  EXPECT_NEAR(centre.x, 800, 1e-3);
  EXPECT_NEAR(centre.y, 450, 1e-3);
  EXPECT_NEAR(centre.z, 10, 1e-4);
  Vec3 topRight = camera->WorldToScreenPoint({3 + 5 * 16.0f / 9.0f, 7, 0});
  EXPECT_NEAR(topRight.x, 1600, 1e-2);
  EXPECT_NEAR(topRight.y, 900, 1e-2);
  Vec3 viewport = camera->WorldToViewportPoint({3 - 5 * 16.0f / 9.0f, -3, 0});
  EXPECT_NEAR(viewport.x, 0, 1e-5);
  EXPECT_NEAR(viewport.y, 0, 1e-5);

  for (Vec3 screen : {Vec3{0, 0, 0}, Vec3{123.5f, 877, 0}, Vec3{1600, 450, 10}}) {
    Vec3 world = camera->ScreenToWorldPoint(screen);
    Vec3 back = camera->WorldToScreenPoint(world);
    EXPECT_NEAR(back.x, screen.x, 1e-2);
    EXPECT_NEAR(back.y, screen.y, 1e-2);
    EXPECT_NEAR(back.z, screen.z, 1e-4);
  }
  // Depth 0 lands on the camera's own plane.
  EXPECT_NEAR(camera->ScreenToWorldPoint({800, 450, 0}).z, -10, 1e-5);
}

TEST_F(RenderTest, MainCameraIsTheFirstEnabledTaggedCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* untagged = GameObject::Create("Other Camera");
  untagged->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), nullptr);

  Camera* first = MakeMainCamera(5);
  Camera* second = MakeMainCamera(3);
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second);
  second->gameObject().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr);
  first->SetEnabled(true);
  EXPECT_EQ(Camera::main(), first);
  GameObject::Destroy(&first->gameObject());
  test_.Step();
  EXPECT_EQ(Camera::main(), nullptr);
}

TEST_F(RenderTest, ScreenshotShowsWorldUnderCanvasesInOrder) {
  auto& backend = engine::HeadlessBackend::Install(test_.runtime(), {200, 100});
  Camera* camera = MakeMainCamera(0.5f);  // one world unit is 100 pixels
  camera->SetBackgroundColor({0, 0, 1, 1});
  // A red square over the left half of the screen.
  MakeSprite("Left", {-0.5f, 0, 0}, "Shapes/red_square");
  // A green image over the upper right quarter, and half-transparent white over the lower left.
  Canvas* canvas = ui_test::MakeCanvas("Canvas");
  ui_test::MakeImage("Green", &canvas->gameObject(), {0.5f, 0.5f}, {1, 1}, {0, 1, 0, 1});
  ui_test::MakeImage("Haze", &canvas->gameObject(), {0, 0}, {0.25f, 0.5f}, {1, 1, 1, 0.5f});
  // A later canvas at the same sorting order covers the right edge in yellow.
  Canvas* later = ui_test::MakeCanvas("Later");
  ui_test::MakeImage("Yellow", &later->gameObject(), {0.9f, 0}, {1, 1}, {1, 1, 0, 1});
  test_.Step();

  SDL_Surface* shot = Screenshot(backend);
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->w, 200);
  EXPECT_EQ(shot->h, 100);
  EXPECT_TRUE(Near(PixelAt(shot, 60, 70), {255, 0, 0, 255})) << PixelAt(shot, 60, 70);
  EXPECT_TRUE(Near(PixelAt(shot, 150, 75), {0, 255, 0, 255})) << PixelAt(shot, 150, 75);
  EXPECT_TRUE(Near(PixelAt(shot, 150, 25), {0, 0, 255, 255})) << PixelAt(shot, 150, 25);
  EXPECT_TRUE(Near(PixelAt(shot, 25, 25), {255, 128, 128, 255}, 4)) << PixelAt(shot, 25, 25);
  EXPECT_TRUE(Near(PixelAt(shot, 195, 75), {255, 255, 0, 255})) << PixelAt(shot, 195, 75);
  SDL_FreeSurface(shot);

  // Raising the first canvas puts its green over the yellow.
  canvas->SetSortingOrder(0);
  shot = Screenshot(backend);
  ASSERT_NE(shot, nullptr);
  EXPECT_TRUE(Near(PixelAt(shot, 195, 75), {0, 255, 0, 255})) << PixelAt(shot, 195, 75);
  SDL_FreeSurface(shot);
}

TEST_F(RenderTest, AScreenshotThatCannotBeWrittenFailsWithAnError) {
  auto& backend = engine::HeadlessBackend::Install(test_.runtime(), {20, 10});
  testing_support::LogCapture log;
  EXPECT_FALSE(backend.SaveScreenshot(temp_.path() / "no such folder" / "shot.png"));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "shot.png"));
  engine::Screen::SetSize(0, 0);
  EXPECT_FALSE(backend.SaveScreenshot(temp_.path() / "empty.png"));
  EXPECT_FALSE(std::filesystem::exists(temp_.path() / "empty.png"));
}

TEST_F(RenderTest, SpritesSortByLayerThenOrderThenDepth) {
  auto& backend = engine::HeadlessBackend::Install(test_.runtime(), {100, 100});
  MakeMainCamera(0.5f);
  auto tinted = [&](const char* name, Color color, float z) {
    auto* renderer = MakeSprite(name, {0, 0, z}, "Shapes/white_square");
    renderer->SetColor(color);
    return renderer;
  };
  auto* bottom = tinted("Bottom", {0, 0, 1, 1}, 0);
  auto* front = tinted("Front", {0, 1, 0, 1}, 0);
  auto* near = tinted("Near", {1, 0, 0, 1}, -1);

  auto centre = [&] {
    SDL_Surface* shot = Screenshot(backend);
    Rgba color = PixelAt(shot, 50, 50);
    SDL_FreeSurface(shot);
    return color;
  };
  // Same layer and order: the nearer one (smaller z) is on top.
  EXPECT_TRUE(Near(centre(), {255, 0, 0, 255})) << centre();
  // A higher order beats depth.
  front->SetSortingOrder(1);
  EXPECT_TRUE(Near(centre(), {0, 255, 0, 255})) << centre();
  // A later sorting layer beats order.
  bottom->SetSortingLayerName("Bottom");
  EXPECT_TRUE(Near(centre(), {0, 0, 255, 255})) << centre();
  // With everything equal, the later object in the scene is on top.
  bottom->SetSortingLayerName("Default");
  front->SetSortingOrder(0);
  near->transform().SetPosition({0, 0, 0});
  EXPECT_TRUE(Near(centre(), {255, 0, 0, 255})) << centre();
  near->gameObject().SetActive(false);
  EXPECT_TRUE(Near(centre(), {0, 255, 0, 255})) << centre();
}

TEST_F(RenderTest, ScreenSpaceCameraCanvasMapsThroughItsCamera) {
  engine::Screen::SetSize(1600, 900);
  Camera* camera = MakeMainCamera(4.5f, {10, 0, -10});  // 100 pixels per unit
  Canvas* canvas = ui_test::MakeCanvas("Canvas");
  canvas->SetRenderMode(Canvas::RenderMode::ScreenSpaceCamera);
  canvas->SetWorldCamera(camera);
  GameObject* box =
      ui_test::UiObject("Box", &canvas->gameObject(), {0, 0}, {0, 0}, {100, 50}, {0, 0}, {0, 0});
  Vec3 corners[4];
  box->transform().GetWorldCorners(corners);
  // World units, in front of the camera at the canvas's plane.
  EXPECT_NEAR(corners[0].x, 10 - 8, 1e-3);
  EXPECT_NEAR(corners[0].y, -4.5f, 1e-3);
  EXPECT_NEAR(corners[2].x, 10 - 8 + 1, 1e-3);
  EXPECT_NEAR(corners[2].y, -4.5f + 0.5f, 1e-3);
  EXPECT_NEAR(corners[0].z, 90, 1e-3);
  Vec2 screen = canvas->WorldToScreen(corners[2]);
  EXPECT_NEAR(screen.x, 100, 1e-2);
  EXPECT_NEAR(screen.y, 50, 1e-2);
  EXPECT_FALSE(canvas->screenOverlay());
}

// The quads of one frame, for checks of geometry without rasterising.
std::vector<engine::DrawQuad> FrameQuads() {
  engine::DrawList list;
  engine::FrameBuilder::Build(list);
  return list.quads();
}

void ExpectCorners(const engine::DrawQuad& quad, Vec2 lowerLeft, Vec2 upperRight) {
  EXPECT_NEAR(quad.corners[0].x, lowerLeft.x, 1e-2);
  EXPECT_NEAR(quad.corners[0].y, lowerLeft.y, 1e-2);
  EXPECT_NEAR(quad.corners[2].x, upperRight.x, 1e-2);
  EXPECT_NEAR(quad.corners[2].y, upperRight.y, 1e-2);
}

TEST_F(RenderTest, SpritesSitOnTheirPivotAndFlipAboutIt) {
  engine::Screen::SetSize(400, 200);
  MakeMainCamera(1);  // 100 pixels per unit, world origin at (200, 100)
  auto texture = engine::Texture::Create(4, 2);
  auto sprite = std::make_shared<engine::Sprite>("Flag", texture, Vec2{100, 50}, Vec2{0, 0});
  GameObject* object = GameObject::Create("Flag");
  object->transform().SetPosition({0.5f, 0, 0});
  object->transform().SetLocalScale({2, 2, 1});
  auto* renderer = object->AddComponent<engine::SpriteRenderer>();
  renderer->SetSprite(sprite);

  auto quads = FrameQuads();
  ASSERT_EQ(quads.size(), 1u);
  ExpectCorners(quads[0], {250, 100}, {450, 200});
  EXPECT_EQ(quads[0].uv[0], Vec2(0, 1));
  engine::Rect bounds = renderer->bounds();
  EXPECT_NEAR(bounds.x, 0.5f, 1e-5);
  EXPECT_NEAR(bounds.width, 2.0f, 1e-5);
  EXPECT_NEAR(bounds.height, 1.0f, 1e-5);

  // Flipped, the box mirrors about the pivot and the texture's left edge is on the right.
  renderer->SetFlipX(true);
  quads = FrameQuads();
  ASSERT_EQ(quads.size(), 1u);
  ExpectCorners(quads[0], {50, 100}, {250, 200});
  EXPECT_EQ(quads[0].uv[0], Vec2(1, 1));
  EXPECT_EQ(quads[0].uv[2], Vec2(0, 0));
  EXPECT_NEAR(renderer->bounds().x, -1.5f, 1e-5);
}

TEST_F(RenderTest, ImagesFitTheirRectOrTheirSpriteAspect) {
  engine::Screen::SetSize(400, 200);
  Canvas* canvas = ui_test::MakeCanvas("Canvas");
  auto sprite =
      std::make_shared<engine::Sprite>("Wide", engine::Texture::Create(4, 2), Vec2{40, 20});
  engine::Image* image = ui_test::MakeImage("Picture", &canvas->gameObject(), {0, 0}, {0, 0});
  image->transform().SetSizeDelta({100, 100});
  image->transform().SetAnchoredPosition({50, 50});
  image->SetSprite(sprite);

  auto quads = FrameQuads();
  ASSERT_EQ(quads.size(), 1u);
  ExpectCorners(quads[0], {0, 0}, {100, 100});
  image->SetPreserveAspect(true);
  quads = FrameQuads();
  ExpectCorners(quads[0], {0, 25}, {100, 75});
  image->SetNativeSize();
  EXPECT_EQ(image->transform().sizeDelta(), Vec2(40, 20));
  quads = FrameQuads();
  ExpectCorners(quads[0], {30, 40}, {70, 60});

  // A raw image shows the part of its texture its uv rect names.
  auto* raw = ui_test::UiObject("Raw", &canvas->gameObject(), {0.5f, 0}, {1, 1})
                  ->AddComponent<engine::RawImage>();
  raw->SetTexture(engine::Texture::Create(8, 8));
  raw->SetUvRect({0.5f, 0, 0.5f, 0.25f});
  quads = FrameQuads();
  ASSERT_EQ(quads.size(), 2u);
  ExpectCorners(quads[1], {200, 0}, {400, 200});
  EXPECT_EQ(quads[1].uv[0], Vec2(0.5f, 1));
  EXPECT_EQ(quads[1].uv[2], Vec2(1, 0.75f));
}

TEST_F(RenderTest, SvgSpritesKeepTheirNaturalSizeAndAreShared) {
  auto sprite = engine::Sprites::Load("Shapes/half_green");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->name(), "half_green");
  EXPECT_EQ(sprite->rect().width, 40);
  EXPECT_EQ(sprite->rect().height, 20);
  EXPECT_NEAR(sprite->bounds().width, 0.4f, 1e-6);
  // Rasterised larger than its natural size so that it stays sharp on big screens.
  EXPECT_EQ(sprite->texture()->width(), 60);
  EXPECT_EQ(sprite->texture()->height(), 30);
  EXPECT_EQ(engine::Sprites::Load("Shapes/half_green"), sprite);
}

TEST_F(RenderTest, MissingOrBadSpritesGiveNullAndAWarning) {
  for (const char* path :
       {"Shapes/nothing_here", "../Shapes/red_square", "/etc/passwd", "Shapes/broken"}) {
    testing_support::LogCapture log;
    EXPECT_EQ(engine::Sprites::Load(path), nullptr) << path;
    EXPECT_GE(log.Count(engine::LogLevel::Warning), 1) << path;
  }
}

}  // namespace
