/*
 * Checks when a quad in a draw list hides the ones added before it, so that they need not be
 * drawn. Quad builds test quads, WholeScreen makes a cover slightly larger than the screen, and
 * CoverCases varies that cover one property at a time. The tests fill a DrawList from bottom to
 * top, call DropCovered and look at what is left. The last test goes through a whole scene and
 * FrameBuilder instead of a hand-made list. Quads are told apart by their texture, because Quad
 * creates a new one on each call.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/render/draw_list.h"
#include "engine/render/frame_builder.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"
#include "engine/render/texture.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

namespace {

constexpr engine::Rect kScreen{0, 0, 100, 80};

engine::DrawQuad Quad(engine::Vec2 low, engine::Vec2 high, bool opaque) {
  engine::DrawQuad quad;
  // The corners go round the edge from the low corner, through (low.x, high.y), to the high corner
  // and back. The turned cases below rely on this order.
  quad.corners = {engine::Vec2{low.x, low.y}, engine::Vec2{low.x, high.y},
                  engine::Vec2{high.x, high.y}, engine::Vec2{high.x, low.y}};
  quad.texture = engine::Texture::Create(4, 4);
  quad.opaque = opaque;
  return quad;
}

engine::DrawQuad WholeScreen() {
  // Reaches past the 100 by 80 screen by 2 on the left and 1 at the high y edge, and ends exactly
  // on the other two edges, so touching an edge is enough to cover it.
  return Quad({-2, 0}, {100, 81}, true);
}

struct CoverCase {
  const char* name;
  engine::DrawQuad cover;
  bool hides;
};

std::vector<CoverCase> CoverCases() {
  engine::DrawQuad seeThrough = WholeScreen();
  seeThrough.opaque = false;
  engine::DrawQuad faded = WholeScreen();
  faded.tint.a = 0.99f;
  engine::DrawQuad turned = WholeScreen();
  // This diamond does contain the screen: for the corner (0, 0), 50/110 + 40/100 is about 0.85,
  // below 1. It is still expected not to hide anything, because its edges are not parallel to the
  // screen's.
  turned.corners = {engine::Vec2{50, -60}, engine::Vec2{-60, 40}, engine::Vec2{50, 140},
                    engine::Vec2{160, 40}};
  engine::DrawQuad upsideDown = WholeScreen();
  // Swapping opposite corners turns the quad by 180 degrees. It fills the same rectangle, but its
  // first corner is now the high one, so the low corner can't be assumed to come first.
  std::swap(upsideDown.corners[0], upsideDown.corners[2]);
  std::swap(upsideDown.corners[1], upsideDown.corners[3]);
  engine::DrawQuad clippedInside = WholeScreen();
  clippedInside.clip = engine::Rect{0, 0, 100, 79};
  engine::DrawQuad clippedOutside = WholeScreen();
  clippedOutside.clip = engine::Rect{-10, -10, 200, 200};
  // The two near misses bracket the tolerance at the edges: a gap of 0.1 pixel still counts as
  // covered, a gap of 0.5 does not.
  return {
      {.name = "opaque over the whole screen", .cover = WholeScreen(), .hides = true},
      {.name = "turned half round", .cover = upsideDown, .hides = true},
      {.name = "clipped outside the screen", .cover = clippedOutside, .hides = true},
      {.name = "see-through", .cover = seeThrough, .hides = false},
      {.name = "faded a little", .cover = faded, .hides = false},
      {.name = "a crumb inside the edges", .cover = Quad({0.0001f, 0}, {100, 79.9f}, true),
       .hides = true},
      {.name = "half a pixel short", .cover = Quad({0, 0}, {99.5f, 80}, true), .hides = false},
      {.name = "turned a little", .cover = turned, .hides = false},
      {.name = "clipped inside the screen", .cover = clippedInside, .hides = false},
  };
}

TEST(CoveredQuadsTest, WhatLiesUnderAnOpaqueQuadOverTheWholeScreenIsLeftOut) {
  for (const CoverCase& c : CoverCases()) {
    engine::DrawList list;
    list.Clear(engine::Color::Black());
    const engine::DrawQuad bottom = Quad({0, 0}, {100, 80}, false);
    list.Add(bottom);
    list.Add(Quad({10, 10}, {20, 20}, false));
    list.Add(c.cover);
    list.Add(Quad({30, 30}, {40, 40}, false));
    list.DropCovered(kScreen);
    // Four quads go in. A hiding cover removes the two below it and leaves itself and the one
    // added later, so 2 remain; otherwise all 4 stay.
    ASSERT_EQ(list.quads().size(), c.hides ? 2u : 4u) << c.name;
    EXPECT_EQ(list.quads().front().texture, c.hides ? c.cover.texture : bottom.texture) << c.name;
  }
}

TEST(CoveredQuadsTest, TheTopmostCoverHidesTheOnesUnderIt) {
  engine::DrawList list;
  list.Clear(engine::Color::Black());
  list.Add(WholeScreen());
  list.Add(Quad({10, 10}, {20, 20}, false));
  engine::DrawQuad top = WholeScreen();
  list.Add(top);
  list.DropCovered(kScreen);
  ASSERT_EQ(list.quads().size(), 1u);
  EXPECT_EQ(list.quads().front().texture, top.texture);
}

// A frame built from the scene: only an image said to be opaque hides what it covers.
TEST(CoveredQuadsTest, AFrameLeavesOutWhatAnOpaqueImageOverTheScreenHides) {
  testing_support::TestRuntime test;
  engine::HeadlessBackend::Install(test.runtime(), {64, 48, false});
  engine::Canvas* under = ui_test::MakeCanvas("Under", 0);
  ui_test::MakeImage("Below", &under->gameObject(), {0.2f, 0.2f}, {0.8f, 0.8f});
  engine::Canvas* over = ui_test::MakeCanvas("Over", 5);
  engine::Image* backdrop = ui_test::MakeImage("Backdrop", &over->gameObject(), {0, 0}, {1, 1});
  backdrop->SetSprite(
      std::make_shared<engine::Sprite>("Backdrop", engine::Texture::Create(8, 8), engine::Vec2{8, 8}));
  ui_test::MakeImage("Above", &over->gameObject(), {0.4f, 0.4f}, {0.6f, 0.6f});
  test.Step();

  engine::DrawList list;
  engine::FrameBuilder::Build(list);
  EXPECT_EQ(list.quads().size(), 3u) << "not said to be opaque: everything is drawn";
  backdrop->SetOpaque(true);
  // The same list is built again and holds 2 quads, not 3 + 2, so Build starts the list afresh. No
  // step is needed for the opaque flag to count.
  engine::FrameBuilder::Build(list);
  ASSERT_EQ(list.quads().size(), 2u);
  EXPECT_EQ(list.quads().front().texture, backdrop->sprite()->texture());
}

}  // namespace
