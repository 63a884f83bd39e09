#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/input/pointer_raycast.h"
#include "engine/render/button.h"
#include "engine/render/rect_mask_2d.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/slider.h"
#include "support/pointer_script.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

// A 400 x 200 screen with one overlay canvas of the same size.
class UiControlsTest : public ::testing::Test {
 protected:
  UiControlsTest()
      : pointer_(test_),
        backend_(engine::HeadlessBackend::Install(test_.runtime(), {400, 200})),
        canvas_(ui_test::MakeCanvas("Canvas")) {}

  GameObject* root() { return &canvas_->gameObject(); }

  testing_support::TestRuntime test_;
  testing_support::PointerScript pointer_;
  engine::HeadlessBackend& backend_;
  engine::Canvas* canvas_;
};

TEST_F(UiControlsTest, ButtonClicksAndTintsWhilePressed) {
  engine::Image* image = ui_test::MakeImage("Play", root(), {0, 0}, {0.5f, 1});
  auto* button = image->gameObject().AddComponent<engine::Button>();
  int clicks = 0;
  button->onClick().Connect([&] { ++clicks; });
  EXPECT_EQ(button->targetGraphic(), image);

  pointer_.Down({100, 100});
  EXPECT_EQ(image->stateTint(), button->colors().pressedColor);
  EXPECT_EQ(image->color(), Color::White());  // the tint never overwrites the image's colour
  pointer_.Up({100, 100});
  EXPECT_EQ(image->stateTint(), button->colors().normalColor);
  EXPECT_EQ(clicks, 1);

  // Released off the button: no click.
  pointer_.Down({100, 100});
  pointer_.Up({300, 100});
  EXPECT_EQ(clicks, 1);

  button->SetInteractable(false);
  EXPECT_EQ(image->stateTint(), button->colors().disabledColor);
  pointer_.Tap({100, 100});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(image->stateTint(), button->colors().disabledColor);

  button->SetInteractable(true);
  button->SetEnabled(false);
  pointer_.Tap({100, 100});
  EXPECT_EQ(clicks, 1);
}

class SliderTest : public UiControlsTest {
 protected:
  SliderTest() {
    GameObject* object = ui_test::UiObject("Slider", root(), {0, 0}, {1, 0.5f});
    slider_ = object->AddComponent<engine::Slider>();
    GameObject* fillArea = ui_test::UiObject("Fill Area", object, {0, 0}, {1, 1});
    fill_ = ui_test::UiObject("Fill", fillArea, {0, 0}, {0, 1});
    GameObject* handleArea = ui_test::UiObject("Handle Slide Area", object, {0, 0}, {1, 1});
    handle_ = &ui_test::MakeImage("Handle", handleArea, {0, 0}, {0, 1})->transform();
    handle_->SetSizeDelta({20, 0});
    ui_test::MakeImage("Background", object, {0, 0}, {1, 1})->gameObject().SetSiblingIndex(0);
    slider_->SetFillRect(fill_);
    slider_->SetHandleRect(&handle_->gameObject());
    slider_->onValueChanged().Connect([this](float v) { changes_.push_back(v); });
  }

  engine::Slider* slider_;
  GameObject* fill_;
  engine::Transform* handle_;
  std::vector<float> changes_;
};

TEST_F(SliderTest, PressingTheTrackJumpsThereAndDraggingFollows) {
  pointer_.Down({100, 50});
  EXPECT_FLOAT_EQ(slider_->value(), 0.25f);
  EXPECT_EQ(changes_, std::vector<float>{0.25f});
  EXPECT_FLOAT_EQ(fill_->transform().anchorMax().x, 0.25f);
  EXPECT_FLOAT_EQ(handle_->anchorMin().x, 0.25f);
  EXPECT_FLOAT_EQ(handle_->anchorMax().x, 0.25f);
  pointer_.Move({300, 10});  // far below the slider: the drag still follows along x
  EXPECT_FLOAT_EQ(slider_->value(), 0.75f);
  pointer_.Move({900, 10});
  EXPECT_FLOAT_EQ(slider_->value(), 1.0f);
  pointer_.Up({900, 10});
  EXPECT_EQ(changes_, (std::vector<float>{0.25f, 0.75f, 1.0f}));
}

TEST_F(SliderTest, GrabbingTheHandleKeepsItUnderTheFinger) {
  slider_->SetValue(0.5f);
  changes_.clear();
  pointer_.Down({205, 50});  // 5 pixels right of the handle's centre
  EXPECT_FLOAT_EQ(slider_->value(), 0.5f);
  EXPECT_TRUE(changes_.empty());
  pointer_.Move({245, 50});
  EXPECT_FLOAT_EQ(slider_->value(), 0.6f);
  pointer_.Up({245, 50});
}

TEST_F(SliderTest, ValuesAreClampedAndOnlyChangesAreReported) {
  slider_->SetValue(1.5f);
  slider_->SetValue(1.0f);
  slider_->SetValue(-2.0f);
  slider_->SetValueWithoutNotify(0.3f);
  EXPECT_EQ(changes_, (std::vector<float>{1.0f, 0.0f}));
  EXPECT_FLOAT_EQ(slider_->value(), 0.3f);
  EXPECT_FLOAT_EQ(fill_->transform().anchorMax().x, 0.3f);

  slider_->SetInteractable(false);
  pointer_.Tap({100, 50});
  EXPECT_FLOAT_EQ(slider_->value(), 0.3f);
}

class ScrollRectTest : public UiControlsTest {
 protected:
  // A 200 x 100 view on the lower left of a 600 x 100 strip, with a button at the strip's start.
  ScrollRectTest() {
    GameObject* view =
        &ui_test::MakeImage("Scroll View", root(), {0, 0}, {0.5f, 0.5f}, {0.2f, 0.2f, 0.2f, 1})
             ->gameObject();
    view->AddComponent<engine::RectMask2D>();
    scroll_ = view->AddComponent<engine::ScrollRect>();
    content_ = ui_test::UiObject("Content", view, {0, 0}, {0, 1}, {600, 0}, {0, 0}, {0, 0.5f});
    scroll_->SetContent(content_);
    auto* item = ui_test::MakeImage("Item", content_, {0, 0}, {0, 1}, {1, 0, 0, 1});
    item->transform().SetSizeDelta({100, 0});
    item->transform().SetPivot({0, 0.5f});
    item->gameObject().AddComponent<engine::Button>()->onClick().Connect([this] { ++clicks_; });
  }

  float ContentLeft() const {
    engine::Vec3 corners[4];
    content_->transform().GetWorldCorners(corners);
    return corners[0].x;
  }

  engine::ScrollRect* scroll_;
  GameObject* content_;
  int clicks_ = 0;
};

TEST_F(ScrollRectTest, DraggingMovesTheContentWithinItsEdges) {
  EXPECT_EQ(scroll_->normalizedPosition(), Vec2(0, 0));
  pointer_.Drag({150, 50}, {-50, 60});  // 200 left (the pointer may leave the view)
  EXPECT_NEAR(ContentLeft(), -200, 1e-3);
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 0.5f, 1e-5);
  EXPECT_EQ(scroll_->verticalNormalizedPosition(), 0.0f);  // no room to move vertically
  pointer_.Drag({150, 50}, {-950, 50});
  EXPECT_NEAR(ContentLeft(), -400, 1e-3);
  EXPECT_NEAR(scroll_->horizontalNormalizedPosition(), 1.0f, 1e-5);
  pointer_.Drag({10, 50}, {450, 50});
  EXPECT_NEAR(ContentLeft(), 0, 1e-3);
  EXPECT_EQ(clicks_, 0);  // the drags started on the button but scrolled instead

  pointer_.Tap({50, 50});
  EXPECT_EQ(clicks_, 1);
}

TEST_F(ScrollRectTest, NormalizedPositionPlacesTheContent) {
  scroll_->SetHorizontalNormalizedPosition(0.25f);
  EXPECT_NEAR(ContentLeft(), -100, 1e-3);
  scroll_->SetNormalizedPosition({2, 0.5f});
  EXPECT_NEAR(ContentLeft(), -400, 1e-3);

  scroll_->SetHorizontal(false);
  pointer_.Drag({150, 50}, {10, 50});
  EXPECT_NEAR(ContentLeft(), -400, 1e-3);
}

TEST_F(ScrollRectTest, TheViewportMaskClipsDrawingAndHits) {
  // The item scrolled half out of the view: its hidden half neither draws nor takes the pointer.
  content_->transform().SetAnchoredPosition({-50, 0});
  auto hit = [](Vec2 p) {
    GameObject* object = engine::PointerRaycast::Topmost(p);
    return object ? object->name() : std::string("nothing");
  };
  EXPECT_EQ(hit({25, 50}), "Item");
  content_->transform().SetAnchoredPosition({150, 0});
  EXPECT_EQ(hit({175, 50}), "Item");
  EXPECT_EQ(hit({225, 50}), "nothing");

  testing_support::TempFolder folder;
  ASSERT_TRUE(backend_.SaveScreenshot(folder.path() / "mask.png"));
  SDL_Surface* loaded = IMG_Load((folder.path() / "mask.png").c_str());
  SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  auto red = [&](int x, int y) {
    return static_cast<const Uint8*>(shot->pixels)[(shot->h - 1 - y) * shot->pitch + 4 * x];
  };
  EXPECT_GT(red(175, 50), 240);
  EXPECT_LT(red(225, 50), 10);
  SDL_FreeSurface(shot);
  SDL_FreeSurface(loaded);
}

}  // namespace
