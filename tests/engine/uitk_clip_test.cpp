#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/render/draw_list.h"
#include "engine/uitk/panel.h"
#include "support/test_runtime.h"

namespace {

using engine::uitk::Element;
using engine::uitk::Length;

// A clipping box with a child half inside it and one wholly outside, each clipping a picture of
// its own, as the tiles of a moving strip do.
TEST(UitkClipTest, WhatLiesWhollyOutsideAClippingBoxIsNotDrawnAtAll) {
  testing_support::TestRuntime test;
  engine::Screen::SetSize(800, 600);
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<engine::uitk::Panel>();
  Element* box = panel->root().Add<Element>("box");
  box->inlineStyle().width = Length::Px(100);
  box->inlineStyle().height = Length::Px(50);
  box->inlineStyle().overflow = engine::uitk::Overflow::Hidden;
  for (float left : {60.0f, 300.0f}) {
    Element* child = box->Add<Element>();
    child->inlineStyle().position = engine::uitk::Position::Absolute;
    child->inlineStyle().inset[engine::uitk::kLeft] = Length::Px(left);
    child->inlineStyle().width = Length::Px(80);
    child->inlineStyle().height = Length::Px(50);
    child->inlineStyle().backgroundColor = engine::Color::Hex(0x3a8dde);
    child->inlineStyle().overflow = engine::uitk::Overflow::Hidden;
    Element* picture = child->Add<Element>();
    picture->inlineStyle().width = Length::Px(40);
    picture->inlineStyle().height = Length::Px(40);
    picture->inlineStyle().backgroundColor = engine::Color::Hex(0xffd23f);
  }
  panel->Refresh();
  engine::DrawList list;
  panel->Draw(list);
  ASSERT_EQ(list.quads().size(), 2u) << "only the child that shows and its picture";
  for (const engine::DrawQuad& drawn : list.quads()) {
    ASSERT_TRUE(drawn.clip);
    EXPECT_EQ(drawn.corners[0].x, 60);
  }
  EXPECT_EQ(list.quads()[0].clip->width, 100);
  EXPECT_EQ(list.quads()[1].clip->width, 40) << "inside both boxes";
}

}  // namespace
