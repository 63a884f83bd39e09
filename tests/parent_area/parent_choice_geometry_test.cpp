/*
 * Checks the layout arithmetic of the choice sheets and drop-down menus with plain numbers,
 * without a panel or a view. The grid tests turn an option count and a space into columns, row
 * heights and cell widths. The menu tests place a menu against an anchor inside a safe box, and
 * the text tests cover the width estimates and font sizes that feed into such layouts. Each call
 * depends on its arguments alone, so the tests need no order.
 */
#include <gtest/gtest.h>

#include <string>

#include "parent_area/parent_choice_geometry.h"
#include "parent_area/parent_view_fitting.h"

namespace {

using Geometry = ParentChoiceGeometry;

struct GridCase {
  int count;
  float width, height, rowMin, columnMin, rowMax;
  Geometry::Grid expected;
};

// The expected heights follow from gaps of 8 between rows. Seven options in a height of 300 give
// (300 - 6 * 8) / 7 = 36 in one column, below the minimum of 46. Two columns need four rows, (300
// - 3 * 8) / 4 = 69, which is cut to the maximum of 64. Zero and negative counts give one column
// at the maximum row height.
TEST(ParentChoiceGeometryTest, GridTakesTheFewestColumnsWhoseRowsAreTallEnough) {
  const GridCase cases[] = {
      // one column would need rows of 36, two give 69, capped at 64
      {.count = 7,
       .width = 340,
       .height = 300,
       .rowMin = 46,
       .columnMin = 150,
       .rowMax = 64,
       .expected = {2, 64}},
      // one column already gives rows of 128
      {.count = 3,
       .width = 700,
       .height = 400,
       .rowMin = 64,
       .columnMin = 200,
       .rowMax = 96,
       .expected = {1, 96}},
      // three columns give rows of 44 only: the list scrolls at the least height
      {.count = 12,
       .width = 500,
       .height = 200,
       .rowMin = 46,
       .columnMin = 150,
       .rowMax = 64,
       .expected = {3, 46}},
      {.count = 0,
       .width = 500,
       .height = 200,
       .rowMin = 46,
       .columnMin = 150,
       .rowMax = 64,
       .expected = {1, 64}},
      {.count = -2,
       .width = 500,
       .height = 200,
       .rowMin = 46,
       .columnMin = 150,
       .rowMax = 96,
       .expected = {1, 96}},
      // narrower than one column
      {.count = 12,
       .width = 120,
       .height = 200,
       .rowMin = 46,
       .columnMin = 150,
       .rowMax = 64,
       .expected = {1, 46}},
      // never more than three columns however wide
      {.count = 40,
       .width = 3000,
       .height = 100,
       .rowMin = 46,
       .columnMin = 150,
       .rowMax = 64,
       .expected = {3, 46}},
  };
  for (const GridCase& c : cases) {
    EXPECT_EQ(Geometry::ChoiceGrid(c.count, c.width, c.height, c.rowMin, c.columnMin, c.rowMax),
              c.expected)
        << c.count << " in " << c.width << "x" << c.height;
  }
}

// The gaps between columns are 8 wide as well: (340 - 8) / 2 = 166. Three columns lose two gaps,
// and (500 - 16) / 3 = 161.33 comes out as the whole number 161, so the cells can never add up to
// more than the width.
TEST(ParentChoiceGeometryTest, CellsShareTheWidthLessTheGaps) {
  EXPECT_EQ(Geometry::CellWidth(340, 2), 166);
  EXPECT_EQ(Geometry::CellWidth(500, 3), 161);
  EXPECT_EQ(Geometry::CellWidth(341, 1), 341);
}

// The menu starts 4 below the anchor, at 200 + 4 = 204, and is 12 taller than its rows together.
// It ends at 204 + 144 = 348, well inside the safe bottom of 500.
TEST(ParentChoiceGeometryTest, MenuOpensBelowItsAnchorWhenThereIsRoom) {
  Geometry::Bounds safe{.left = 0, .top = 0, .right = 900, .bottom = 500};
  Geometry::Bounds anchor{.left = 100, .top = 170, .right = 300, .bottom = 200};
  auto place = Geometry::PlaceMenu(safe, anchor, 3, Geometry::MenuWidth(40, false), 44);
  EXPECT_TRUE(place.below);
  EXPECT_EQ(place.top, 204);
  EXPECT_EQ(place.height, 12 + 3 * 44);
  EXPECT_EQ(place.width, 190);
  EXPECT_EQ(place.left, 100);
}

// Below the anchor 600 - 500 - 4 = 96 is left, too little for the 144 of three rows. The menu is
// therefore hung from its lower edge, 4 above the anchor at 466.
TEST(ParentChoiceGeometryTest, MenuOpensAboveItsAnchorWhenBelowIsTooShort) {
  Geometry::Bounds safe{.left = 0, .top = 0, .right = 900, .bottom = 600};
  Geometry::Bounds anchor{.left = 100, .top = 470, .right = 300, .bottom = 500};
  auto place = Geometry::PlaceMenu(safe, anchor, 3, 190, 44);
  EXPECT_FALSE(place.below);
  EXPECT_EQ(place.top + place.height, anchor.top - 4);
}

TEST(ParentChoiceGeometryTest, MenuStaysInsideTheSafeBoxAtEveryWindowShape) {
  // The parent area's layout size for each window the game is looked at in.
  const float windows[][2] = {{1600, 900}, {1000, 1000}, {2400, 1000}, {1080, 2340}};
  for (const auto& window : windows) {
    // The height is scaled by the same factor as the width, so the layout keeps the window's
    // proportions.
    float width = ParentViewFitting::ReferenceWidth(window[0], window[1]);
    float height = window[1] * width / window[0];
    Geometry::Bounds safe{.left = 16, .top = 10, .right = width - 16, .bottom = height - 10};
    // The last anchor ends exactly at the safe bottom and leaves no room below it. The right-hand
    // anchor runs 120 past the layout's edge, so a menu aligned with its left side has to be moved
    // back in.
    for (float anchorTop : {safe.top, height / 2, safe.bottom - 30}) {
      for (float anchorLeft : {safe.left, width - 60}) {
        Geometry::Bounds anchor{.left = anchorLeft,
                                .top = anchorTop,
                                .right = anchorLeft + 180,
                                .bottom = anchorTop + 30};
        for (float rowHeight : {44.0f, 58.0f}) {
          // The width asked for is 2000, which must be cut down wherever the safe box is narrower.
          auto place = Geometry::PlaceMenu(safe, anchor, 7, 2000, rowHeight);
          SCOPED_TRACE(std::to_string(window[0]) + "x" + std::to_string(window[1]) + " anchor " +
                       std::to_string(anchorLeft) + "," + std::to_string(anchorTop));
          EXPECT_GE(place.left, safe.left);
          EXPECT_LE(place.left + place.width, safe.right + 0.01f);
          EXPECT_GE(place.top, safe.top);
          EXPECT_LE(place.top + place.height, safe.bottom + 0.01f);
          EXPECT_GT(place.height, 0);
        }
      }
    }
  }
}

// Twenty rows would need 892 or 1172, and the safe box has room for both, so it is the cap that
// decides here. The higher cap goes with the taller row height of 58.
TEST(ParentChoiceGeometryTest, TallMenusAreCappedHigherThanPlainOnes) {
  Geometry::Bounds safe{.left = 0, .top = 0, .right = 900, .bottom = 2000};
  Geometry::Bounds anchor{.left = 0, .top = 0, .right = 100, .bottom = 40};
  EXPECT_EQ(Geometry::PlaceMenu(safe, anchor, 20, 190, 44).height, 264);
  EXPECT_EQ(Geometry::PlaceMenu(safe, anchor, 20, 190, 58).height, 330);
}

// Text widths of 40 and 100 both end at the least width of 190, while 200 gets 40 added. The
// estimate counts characters: 8.5 for each letter of a Latin word, but a fixed 16 for each wide
// character.
TEST(ParentChoiceGeometryTest, MenuWidthLeavesRoomForPackButtons) {
  EXPECT_EQ(Geometry::MenuWidth(100, false), 190);
  EXPECT_EQ(Geometry::MenuWidth(200, false), 240);
  EXPECT_EQ(Geometry::MenuWidth(100, true), 218);
  EXPECT_EQ(Geometry::TextWidthEstimate("Deutsch", 8.5f), 7 * 8.5f);
  EXPECT_EQ(Geometry::TextWidthEstimate("日本語", 8.5f), 3 * 16.0f);
}

TEST(ParentChoiceGeometryTest, LongValuesShrinkWithHalvesToEven) {
  const struct {
    int length;
    int size;
  } cases[] = {{14, 0}, {15, 14}, {16, 13}, {17, 12}, {18, 12}, {19, 11}, {20, 10}, {40, 10}};
  for (auto c : cases) {
    EXPECT_EQ(Geometry::FitValueSize(std::string(c.length, 'a')), c.size) << c.length;
  }
  // UTF-16 units count, not bytes: 15 kana are 45 bytes
  std::string kana;
  for (int i = 0; i < 15; ++i) kana += "あ";
  // Counted in bytes, the text would have fallen to the smallest size, 10.
  EXPECT_EQ(Geometry::FitValueSize(kana), 14);
}

// The two neighbouring code points pin down the boundary. One wide character anywhere is enough,
// even after Latin text.
TEST(ParentChoiceGeometryTest, WideTextBeginsAtTheCjkRadicals) {
  EXPECT_FALSE(Geometry::ContainsWide("Français"));
  EXPECT_FALSE(Geometry::ContainsWide("\u2E7F"));
  EXPECT_TRUE(Geometry::ContainsWide("\u2E80"));
  EXPECT_TRUE(Geometry::ContainsWide("English 日本語"));
  EXPECT_TRUE(Geometry::ContainsWide("\U0001F600"));  // a surrogate pair's units lie above
  EXPECT_FALSE(Geometry::ContainsWide(""));
}

}  // namespace
