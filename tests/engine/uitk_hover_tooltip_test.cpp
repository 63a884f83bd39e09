#include <gtest/gtest.h>

#include <string>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input_queue.h"
#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "support/test_runtime.h"

using engine::uitk::Box;
using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::HoverTooltip;
using engine::uitk::Length;
using engine::uitk::Panel;

namespace {

constexpr float kFrame = 0.125f;

// A button with a tooltip holding an icon, and a plain box beside it.
class UitkHoverTooltip : public ::testing::Test {
 protected:
  UitkHoverTooltip() {
    engine::Screen::SetSize(800, 600);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    auto* row = panel->root().Add<Element>("row");
    row->inlineStyle().flexDirection = engine::uitk::FlexDirection::Row;
    close = row->Add<Button>("", "close");
    close->SetTooltip("Close sign in");
    for (Element* e : {static_cast<Element*>(close), row->Add<Element>("plain")}) {
      e->inlineStyle().width = Length::Px(100);
      e->inlineStyle().height = Length::Px(40);
    }
    icon = close->Add<Element>("icon");
    icon->inlineStyle().width = Length::Px(20);
    icon->inlineStyle().height = Length::Px(20);
    panel->Refresh();
  }

  void Wait(float seconds) { test.StepSeconds(seconds, kFrame); }
  bool Shown() const { return panel->hoverTooltip().shown(); }

  testing_support::TestRuntime test;
  Panel* panel;
  Button* close;
  Element* icon;
};

TEST_F(UitkHoverTooltip, ShowsAfterThePointerRestsAndGoesWhenItLeaves) {
  panel->PointerMove({50, 20});
  Wait(HoverTooltip::kDelay - kFrame);
  EXPECT_FALSE(Shown());
  Wait(kFrame);
  ASSERT_TRUE(Shown());
  EXPECT_EQ(panel->hoverTooltip().text(), "Close sign in");
  panel->Refresh();
  Box tip = panel->hoverTooltip().worldBox();
  EXPECT_EQ(tip.y, 40);  // just below the button
  EXPECT_GT(tip.width, 0);
  EXPECT_EQ(panel->Pick({tip.x + 1, tip.y + 1}), nullptr);  // it takes no hits
  panel->PointerMove({5, 5});  // onto the icon inside: still the button's tooltip
  EXPECT_TRUE(Shown());
  panel->PointerMove({150, 20});
  EXPECT_FALSE(Shown());
  Wait(1);
  EXPECT_FALSE(Shown());
}

TEST_F(UitkHoverTooltip, APassingPointerShowsNothing) {
  panel->PointerMove({50, 20});
  Wait(HoverTooltip::kDelay - kFrame);
  panel->PointerMove({150, 20});
  panel->PointerMove({50, 20});
  Wait(HoverTooltip::kDelay - kFrame);
  EXPECT_FALSE(Shown());
}

TEST_F(UitkHoverTooltip, APressOrTheElementLeavingHidesIt) {
  panel->PointerMove({50, 20});
  Wait(HoverTooltip::kDelay);
  ASSERT_TRUE(Shown());
  panel->PointerDown({50, 20});
  panel->PointerUp({50, 20});
  EXPECT_FALSE(Shown());
  Wait(1);
  EXPECT_FALSE(Shown()) << "only another element brings it back";

  panel->PointerMove({150, 20});
  panel->PointerMove({50, 20});
  Wait(HoverTooltip::kDelay);
  ASSERT_TRUE(Shown());
  close->RemoveFromParent();
  EXPECT_FALSE(Shown());
}

TEST_F(UitkHoverTooltip, FollowsTheMouseFromTheWindowAndIsDrawnOverTheDocument) {
  engine::HeadlessBackend::Install(test.runtime(), {800, 600});
  panel->root().inlineStyle().backgroundColor = engine::Color::White();
  panel->root().inlineStyle().picking = engine::uitk::Picking::Position;
  // The screen's y grows upwards.
  engine::InputQueue::Push({engine::PointerEvent::Kind::Move, -1, {50, 580}});
  Wait(HoverTooltip::kDelay + kFrame);
  ASSERT_TRUE(Shown());
  engine::DrawList list;
  panel->Draw(list);
  ASSERT_FALSE(list.quads().empty());
  // Last of all, inside the tooltip's box.
  Box tip = panel->hoverTooltip().worldBox();
  engine::Vec2 corner = list.quads().back().corners[0];
  EXPECT_GE(corner.x, tip.x);
  EXPECT_LE(corner.x, tip.x + tip.width);
  EXPECT_GE(600 - corner.y, tip.y);
  EXPECT_LE(600 - corner.y, tip.y + tip.height);
  panel->root().inlineStyle().picking = engine::uitk::Picking::Ignore;
  engine::InputQueue::Push({engine::PointerEvent::Kind::Move, -1, {700, 100}});  // off the panel
  Wait(kFrame);
  EXPECT_FALSE(Shown());
}

}  // namespace
