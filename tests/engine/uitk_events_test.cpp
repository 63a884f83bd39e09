#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/process_state.h"
#include "engine/core/screen.h"
#include "engine/input/pointer_raycast.h"
#include "engine/uitk/button.h"
#include "engine/uitk/image_element.h"
#include "engine/uitk/tooltip.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/scroll_view.h"
#include "engine/uitk/style_sheet.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::uitk::Box;
using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::Panel;
using engine::uitk::StyleSheet;
using engine::uitk::Theme;
using engine::uitk::UiEvent;

namespace {

class UitkPanelTest : public ::testing::Test {
 protected:
  UitkPanelTest() {
    engine::Screen::SetSize(800, 600);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    Theme theme;
    theme.Add(StyleSheet::Parse(
        "#outer { width: 400px; height: 300px; flex-direction: row; }"
        "#button { width: 200px; height: 100px; } #inner { width: 50px; height: 50px; }"
        "#ghost { position: absolute; left: 0; top: 0; width: 400px; height: 300px; picking-mode: ignore; }"));
    panel->SetTheme(std::move(theme));
    outer = panel->root().Add<Element>("outer");
    button = outer->Add<Button>("", "button");
    inner = button->Add<Element>("inner");
    outer->Add<Element>("ghost");
  }

  // Records every callback as "<element> <phase>".
  void Record(Element* element) {
    for (bool trickle : {true, false}) {
      element->RegisterCallback(EventType::Click, [this, element, trickle](UiEvent& e) {
        const char* phase = e.phase == engine::uitk::Phase::AtTarget ? "at" : trickle ? "down" : "up";
        log.push_back(element->name() + " " + phase);
      }, trickle);
    }
  }

  testing_support::TestRuntime test;
  Panel* panel;
  Element* outer;
  Button* button;
  Element* inner;
  std::vector<std::string> log;
};

TEST_F(UitkPanelTest, PicksTheTopmostPickableElementSkippingIgnoredOnes) {
  EXPECT_EQ(panel->Pick({10, 10}), inner);
  EXPECT_EQ(panel->Pick({100, 80}), button);
  EXPECT_EQ(panel->Pick({300, 200}), outer);
  EXPECT_EQ(panel->Pick({700, 500}), nullptr);  // the bare root takes no hits
}

TEST_F(UitkPanelTest, ClickTricklesDownThenBubblesUpAndStops) {
  Record(&panel->root());
  Record(outer);
  Record(button);
  Record(inner);
  panel->PointerDown({10, 10});
  panel->PointerUp({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"root down", "outer down", "button down", "inner at",
                                           "inner at", "button up", "outer up", "root up"}));
  log.clear();
  outer->RegisterCallback(EventType::Click, [](UiEvent& e) { e.StopPropagation(); }, true);
  panel->PointerDown({10, 10});
  panel->PointerUp({10, 10});
  EXPECT_EQ(log, (std::vector<std::string>{"root down", "outer down"}));
}

TEST_F(UitkPanelTest, AClickNeedsThePointerStillOverWhatWasPressed) {
  int clicks = 0;
  button->Clicked.Connect([&] { ++clicks; });
  panel->PointerDown({100, 80});
  panel->PointerUp({300, 200});
  panel->PointerDown({100, 80});
  panel->PointerUp({20, 20});  // over a child of the pressed button
  EXPECT_EQ(clicks, 1);
  button->SetEnabled(false);
  panel->PointerDown({100, 80});
  panel->PointerUp({100, 80});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UitkPanelTest, TabWalksFocusableElementsAndEscapeReachesTheRoot) {
  auto* second = outer->Add<Button>("", "second");
  engine::uitk::Key seen = engine::uitk::Key::None;
  panel->root().RegisterCallback(EventType::KeyDown, [&](UiEvent& e) { seen = e.key; });
  panel->KeyDown(engine::uitk::Key::Tab);
  EXPECT_EQ(panel->focused(), button);
  panel->KeyDown(engine::uitk::Key::Tab);
  EXPECT_EQ(panel->focused(), second);
  panel->KeyDown(engine::uitk::Key::Tab);
  EXPECT_EQ(panel->focused(), button);
  panel->KeyDown(engine::uitk::Key::Tab, true);
  EXPECT_EQ(panel->focused(), second);
  panel->KeyDown(engine::uitk::Key::Escape);
  EXPECT_EQ(seen, engine::uitk::Key::Escape);
}

TEST_F(UitkPanelTest, GeometryChangesAreSentOnlyWhenABoxMoves) {
  int changes = 0;
  inner->RegisterCallback(EventType::GeometryChanged, [&](UiEvent&) { ++changes; });
  panel->Refresh();
  panel->Refresh();
  EXPECT_EQ(changes, 1);
  inner->inlineStyle().width = engine::uitk::Length::Px(60);
  panel->Refresh();
  EXPECT_EQ(changes, 2);
}

TEST_F(UitkPanelTest, QueriesByNameClassAndTypeAndMovesBetweenParents) {
  button->AddClass("primary");
  EXPECT_EQ(panel->root().Q("inner"), inner);
  EXPECT_EQ(panel->root().Q<Button>("button"), button);
  EXPECT_EQ(panel->root().Q<Button>("inner"), nullptr);
  EXPECT_EQ(panel->root().QueryClass("primary"), std::vector<Element*>{button});
  EXPECT_EQ(panel->root().QueryType<Button>().size(), 1u);
  inner->MoveTo(*outer, 0);
  EXPECT_EQ(outer->children()[0].get(), inner);
  EXPECT_EQ(inner->parent(), outer);
  button->MoveTo(*inner);  // fine: inner is no longer inside button
  EXPECT_EQ(button->parent(), inner);
  inner->MoveTo(*button);  // refused: it would hang under its own subtree
  EXPECT_EQ(inner->parent(), outer);
}

TEST_F(UitkPanelTest, ReplacingTheRootIsNoticed) {
  int replaced = 0;
  panel->RootReplaced.Connect([&] { ++replaced; });
  auto generation = panel->rootGeneration();
  panel->SetRoot(std::make_unique<Element>("other"));
  EXPECT_EQ(replaced, 1);
  EXPECT_NE(panel->rootGeneration(), generation);
  EXPECT_EQ(panel->root().Q("button"), nullptr);
}

TEST_F(UitkPanelTest, SharesOneHitOrderWithCanvases) {
  engine::Canvas* below = ui_test::MakeCanvas("Below", 20000);
  ui_test::MakeImage("BelowImage", &below->gameObject(), {0, 0}, {1, 1});
  engine::Canvas* above = ui_test::MakeCanvas("Above", 30000);
  ui_test::MakeImage("AboveImage", &above->gameObject(), {0, 0}, {0.25f, 0.25f});
  panel->SetSortingOrder(25000);
  test.Step();
  // Screen y grows upwards: (10, 590) is the panel's top-left corner, over the button.
  EXPECT_EQ(engine::PointerRaycast::Topmost({10, 590}), &panel->gameObject());
  EXPECT_EQ(engine::PointerRaycast::Topmost({10, 10})->name(), "AboveImage");
  // Outside the panel's elements the canvas below takes the hit.
  EXPECT_EQ(engine::PointerRaycast::Topmost({700, 300})->name(), "BelowImage");
  panel->SetSortingOrder(32767);
  EXPECT_EQ(engine::PointerRaycast::Topmost({10, 10})->name(), "AboveImage");  // outside the outer box
  outer->inlineStyle().height = engine::uitk::Length::Px(600);
  EXPECT_EQ(engine::PointerRaycast::Topmost({10, 10}), &panel->gameObject());
}

TEST_F(UitkPanelTest, TheRootTakesHitsOnlyWhenItsStyleSaysSo) {
  engine::Canvas* below = ui_test::MakeCanvas("Below", 20000);
  ui_test::MakeImage("BelowImage", &below->gameObject(), {0, 0}, {1, 1});
  panel->SetSortingOrder(25000);
  test.Step();
  EXPECT_EQ(engine::PointerRaycast::Topmost({700, 300})->name(), "BelowImage");
  // A modal backdrop: the root's own style stops taps reaching what lies below.
  Theme theme;
  theme.Add(StyleSheet::Parse("#root { picking-mode: position; background-color: rgba(0, 0, 0, 0.5); }"));
  panel->SetTheme(std::move(theme));
  EXPECT_EQ(engine::PointerRaycast::Topmost({700, 300}), &panel->gameObject());
  EXPECT_EQ(panel->Pick({700, 500}), &panel->root());
  int clicks = 0;
  panel->root().RegisterCallback(EventType::Click, [&](UiEvent&) { ++clicks; });
  panel->PointerDown({700, 500});
  panel->PointerUp({700, 500});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UitkPanelTest, ScrollViewKeepsItsOffsetInsideTheContent) {
  auto* scroll = panel->root().Add<engine::uitk::ScrollView>("scroll");
  scroll->inlineStyle().height = engine::uitk::Length::Px(100);
  for (int i = 0; i < 5; ++i)
    scroll->content().Add<Element>("row" + std::to_string(i))->inlineStyle().height = engine::uitk::Length::Px(50);
  std::vector<float> seen;
  scroll->ScrollChanged.Connect([&](float offset) { seen.push_back(offset); });
  panel->Refresh();
  scroll->SetScrollOffset(1000);
  panel->Refresh();
  EXPECT_EQ(scroll->scrollOffset(), 150);
  EXPECT_EQ(scroll->content().Q("row3")->worldBox().y, scroll->worldBox().y);
  scroll->SetScrollOffset(-5);
  EXPECT_EQ(seen, (std::vector<float>{150, 0}));
}

}  // namespace

namespace {

TEST_F(UitkPanelTest, DraggingAScrollViewScrollsItAndClicksNothing) {
  auto* scroll = panel->root().Add<engine::uitk::ScrollView>("scroll");
  scroll->inlineStyle().height = engine::uitk::Length::Px(100);
  auto* row = scroll->content().Add<Button>("", "row");
  row->inlineStyle().height = engine::uitk::Length::Px(400);
  int clicks = 0;
  row->Clicked.Connect([&] { ++clicks; });
  panel->Refresh();
  float top = scroll->worldBox().y;
  panel->PointerDown({50, top + 80});
  panel->PointerMove({50, top + 50});
  panel->PointerMove({50, top + 20});
  panel->PointerUp({50, top + 20});
  EXPECT_EQ(scroll->scrollOffset(), 60);
  EXPECT_EQ(clicks, 0);
  panel->PointerDown({50, top + 50});
  panel->PointerMove({50, top + 48});  // a wobble is no drag
  panel->PointerUp({50, top + 48});
  EXPECT_EQ(clicks, 1);
}

TEST_F(UitkPanelTest, AMoveIsADragFromTheScaledThresholdTheSceneInputUses) {
  int clicks = 0;
  button->Clicked.Connect([&] { ++clicks; });
  const struct {
    int screenHeight;
    float panelScale;
    float moved;  // panel units
    bool clicks;
  } cases[] = {
      {1080, 1, 9, true},  {1080, 1, 11, false}, {2160, 1, 15, true},
      {2160, 1, 21, false}, {2160, 2, 9, true},   {2160, 2, 11, false},
  };
  for (const auto& c : cases) {
    engine::Screen::SetSize(1600, c.screenHeight);
    panel->SetConstantPixelSize(c.panelScale);
    panel->Refresh();
    engine::uitk::Box at = button->worldBox();
    engine::Vec2 from{at.x + 20, at.y + 50};
    int before = clicks;
    panel->PointerDown(from);
    panel->PointerMove({from.x + c.moved, from.y});
    panel->PointerUp({from.x + c.moved, from.y});
    EXPECT_EQ(clicks - before, c.clicks ? 1 : 0)
        << c.moved << " units at scale " << c.panelScale << " on a " << c.screenHeight << " high screen";
  }
}

TEST_F(UitkPanelTest, ATooltipShowsBelowItsTargetOrAboveWhenThereIsNoRoom) {
  auto* tip = panel->root().Add<engine::uitk::Tooltip>();
  tip->inlineStyle().width = engine::uitk::Length::Px(120);
  tip->inlineStyle().height = engine::uitk::Length::Px(30);
  panel->Refresh();
  tip->ShowFor(*button, "Help");
  panel->Refresh();
  EXPECT_TRUE(tip->shown());
  EXPECT_EQ(tip->worldBox().y, button->worldBox().y + button->worldBox().height);
  EXPECT_EQ(panel->Pick({tip->worldBox().x + 1, tip->worldBox().y + 1}), outer);  // it takes no hits
  outer->inlineStyle().margin[engine::uitk::kTop] = engine::uitk::Length::Px(560);
  panel->Refresh();
  tip->ShowFor(*button, "Help");
  panel->Refresh();
  EXPECT_EQ(tip->worldBox().y + 30, button->worldBox().y);
  tip->Hide();
  panel->Refresh();
  EXPECT_FALSE(tip->shown());
}

TEST(ImageElement, FitsThePictureKeepingItsProportions) {
  const struct {
    Box content;
    float w, h;
    Box fitted;
  } cases[] = {
      {{0, 0, 200, 100}, 50, 50, {50, 0, 100, 100}},
      {{10, 10, 100, 200}, 200, 100, {10, 85, 100, 50}},
      {{0, 0, 80, 40}, 0, 10, {0, 0, 0, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(engine::uitk::ImageElement::Fitted(c.content, c.w, c.h), c.fitted);
}

}  // namespace

namespace {

// A rounded box is drawn from a picture of its own pixel size: at a scale that puts its edges on
// fractions of a pixel, the quad is snapped to whole pixels rather than stretched a little.
TEST_F(UitkPanelTest, RoundedBoxesAreCopiedAtTheirOwnPixelSize) {
  panel->SetConstantPixelSize(1.37f);
  Element* box = panel->root().Add<Element>("rounded");
  engine::uitk::Style& style = box->inlineStyle();
  style.position = engine::uitk::Position::Absolute;
  style.inset[engine::uitk::kLeft] = engine::uitk::Length::Px(10.3f);
  style.inset[engine::uitk::kTop] = engine::uitk::Length::Px(7.7f);
  style.width = engine::uitk::Length::Px(101.1f);
  style.height = engine::uitk::Length::Px(20.2f);
  style.backgroundColor = engine::Color::White();
  style.borderRadius = {5.0f, 5.0f, 5.0f, 5.0f};
  engine::DrawList list;
  panel->Draw(list);
  ASSERT_EQ(list.quads().size(), 1u);
  const engine::DrawQuad& quad = list.quads()[0];
  ASSERT_NE(quad.texture, nullptr);
  EXPECT_EQ(quad.corners[3].x - quad.corners[0].x, quad.texture->width());
  EXPECT_EQ(quad.corners[1].y - quad.corners[0].y, quad.texture->height());
  EXPECT_EQ(quad.texture->width(), std::lround(101.1f * 1.37f));
  for (const engine::Vec2& corner : quad.corners) {
    EXPECT_EQ(corner.x, std::round(corner.x));
    EXPECT_EQ(corner.y, std::round(corner.y));
  }
  EXPECT_NEAR(quad.corners[0].x, 10.3f * 1.37f, 0.5f);
  EXPECT_NEAR(quad.corners[1].y, 600 - 7.7f * 1.37f, 0.5f);
}

}  // namespace
