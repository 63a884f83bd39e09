/*
 * Runs small element trees through style parsing, style resolution and flex layout, then compares
 * the boxes that come out with expected numbers. Most of the coverage is a table: a case supplies
 * a sheet, a child count and a root size, and one parameterised test builds the tree, lays it out
 * and looks up the named elements. Two further tests cover what the table cannot: laying the same
 * tree out a second time after a text change, and a scroll view whose height follows its content
 * up to a limit. They share the same helper, so styles are resolved before layout throughout.
 */
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/uitk/element.h"
#include "engine/uitk/flex_layout.h"
#include "engine/uitk/label.h"
#include "engine/uitk/scroll_view.h"
#include "engine/uitk/style_resolver.h"
#include "engine/uitk/style_sheet.h"

using engine::uitk::Box;
using engine::uitk::Element;
using engine::uitk::FlexLayout;
using engine::uitk::StyleResolver;
using engine::uitk::StyleSheet;
using engine::uitk::Theme;

namespace {

// One row of the table. The sheet may only use the names that Tree hands out, since an expected
// name that is not in the tree stops the test.
struct LayoutCase {
  const char* what;
  const char* sheet;  // the root is #root, its children #c0, #c1, ...; #c0 holds #g0
  // With one or more children, c0 also receives g0, even in cases that never style it. Unstyled
  // and empty, g0 has no size of its own, so it does not disturb the numbers expected for c0.
  int children;
  // The outer size of the root, padding included. With {420, 320} and 10px of padding the content
  // box is 400 by 300, so a child of 50% by 20% comes out 200 by 60 at (10, 10).
  engine::Vec2 size;
  // Elements left out of the map are not checked. Insets of absolute children count from the
  // root's edge and ignore its padding: in a 400 by 300 root, right 10 and bottom 10 put a 50 by
  // 40 box at x = 400 - 10 - 50 = 340 and y = 300 - 10 - 40 = 250.
  std::map<std::string, Box> expected;  // boxes relative to the parent
};

// Children c0..c{n-1} of the root, and g0 inside c0 for the nesting cases.
std::unique_ptr<Element> Tree(int children) {
  // The caller owns the root and the root owns what Add creates, so the raw pointers from Q stay
  // valid only while the returned pointer lives.
  auto root = std::make_unique<Element>("root");
  for (int i = 0; i < children; ++i) root->Add<Element>("c" + std::to_string(i));
  if (children > 0) root->children()[0]->Add<Element>("g0");
  return root;
}

// Layout reads the computed styles, so Resolve has to come first. The theme holds just this one
// sheet and is dropped on return; a second call on the same tree resolves and lays out again.
void Lay(Element& root, const char* sheet, engine::Vec2 size) {
  Theme theme;
  theme.Add(StyleSheet::Parse(sheet));
  StyleResolver::Resolve(root, theme);
  FlexLayout::Layout(root, size);
}

class FlexTable : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(FlexTable, PlacesEveryBoxAsCssWould) {
  const LayoutCase& c = GetParam();
  std::unique_ptr<Element> root = Tree(c.children);
  Lay(*root, c.sheet, c.size);
  for (const auto& [name, box] : c.expected) {
    Element* e = root->Q(name);
    // Stops here on an unknown name, because the next line dereferences the pointer.
    ASSERT_NE(e, nullptr) << name;
    // For g0 the position counts from c0 and not from the root: 4px of padding and 5px of margin
    // give (9, 9), and c0 grows to 30 + 2 * 5 + 2 * 4 = 48 wide.
    const Box& got = e->layoutBox();
    EXPECT_NEAR(got.x, box.x, 0.01) << c.what << " " << name << ".x";
    EXPECT_NEAR(got.y, box.y, 0.01) << c.what << " " << name << ".y";
    EXPECT_NEAR(got.width, box.width, 0.01) << c.what << " " << name << ".width";
    EXPECT_NEAR(got.height, box.height, 0.01) << c.what << " " << name << ".height";
  }
}

// Growing: three 100px items in 600 leave 300 free, shared 1:2 as 100 and 200, giving 200, 300 and
// 100. Shrinking: two 200px bases in 300 overflow by 100, weighted 200 * 1 to 200 * 3, so they
// lose 25 and 75. Limits: three equal items in 600 would get 200 each; the one capped at 100
// freezes and the others split 500 into 250 each. The min-height case does the reverse: 150 each
// would do, but c0 holds 180 and leaves 120.
const LayoutCase kCases[] = {
    {"row grow shares the free space by factor",
     "#root { flex-direction: row; } #c0, #c1, #c2 { width: 100px; height: 20px; }"
     "#c0 { flex-grow: 1; } #c1 { flex-grow: 2; }",
     3, {600, 100},
     {{"c0", {0, 0, 200, 20}}, {"c1", {200, 0, 300, 20}}, {"c2", {500, 0, 100, 20}}}},
    {"shrink is weighted by the base size",
     "#root { flex-direction: row; } #c0, #c1 { flex-basis: 200px; height: 10px; }"
     "#c1 { flex-shrink: 3; }",
     2, {300, 50},
     {{"c0", {0, 0, 175, 10}}, {"c1", {175, 0, 125, 10}}}},
    {"a max-width violation freezes and the rest regrows",
     "#root { flex-direction: row; } #c0, #c1, #c2 { flex: 1 1 0; }"
     "#c0 { max-width: 100px; }",
     3, {600, 40},
     {{"c0", {0, 0, 100, 40}}, {"c1", {100, 0, 250, 40}}, {"c2", {350, 0, 250, 40}}}},
    {"a min-width violation freezes and the other shrinks more",
     "#root { flex-direction: row; } #c0, #c1 { flex-basis: 200px; } #c0 { min-width: 190px; }",
     2, {300, 40},
     {{"c0", {0, 0, 190, 40}}, {"c1", {190, 0, 110, 40}}}},
    {"wrap breaks lines and stacks them",
     "#root { flex-direction: row; flex-wrap: wrap; align-items: flex-start; }"
     "#c0, #c1, #c2, #c3 { width: 100px; height: 50px; flex-shrink: 0; }",
     4, {250, 300},
     {{"c0", {0, 0, 100, 50}}, {"c1", {100, 0, 100, 50}}, {"c2", {0, 50, 100, 50}},
      {"c3", {100, 50, 100, 50}}}},
    {"wrapped lines stretch their items to the tallest",
     "#root { flex-direction: row; flex-wrap: wrap; }"
     "#c0 { width: 150px; height: 30px; } #c1 { width: 150px; } #c2 { width: 50px; height: 10px; }",
     3, {200, 300},
     {{"c0", {0, 0, 150, 30}}, {"c1", {0, 30, 150, 10}}, {"c2", {150, 30, 50, 10}}}},
    {"percentages of the content box; a column stretches across",
     "#root { padding: 10px; } #c0 { width: 50%; height: 20%; } #c1 { flex-grow: 1; }",
     2, {420, 320},
     {{"c0", {10, 10, 200, 60}}, {"c1", {10, 70, 400, 240}}}},
    {"margins and paddings offset the box",
     "#root { flex-direction: row; padding: 10px 20px; } #c0 { margin: 5px; width: 100px; height: 50px; }",
     1, {400, 200},
     {{"c0", {25, 15, 100, 50}}}},
    {"space-between puts the free space between",
     "#root { flex-direction: row; justify-content: space-between; align-items: center; }"
     "#c0, #c1 { width: 100px; height: 40px; }",
     2, {600, 100},
     {{"c0", {0, 30, 100, 40}}, {"c1", {500, 30, 100, 40}}}},
    {"center and flex-end",
     "#root { flex-direction: row; justify-content: center; align-items: flex-end; }"
     "#c0, #c1 { width: 100px; height: 40px; } #c1 { align-self: flex-start; }",
     2, {600, 100},
     {{"c0", {200, 60, 100, 40}}, {"c1", {300, 0, 100, 40}}}},
    {"row-reverse places from the end",
     "#root { flex-direction: row-reverse; } #c0 { width: 100px; } #c1 { width: 200px; }",
     2, {600, 100},
     {{"c0", {500, 0, 100, 100}}, {"c1", {300, 0, 200, 100}}}},
    {"absolute children by insets, out of the flow",
     "#root { padding: 10px; } #c0 { position: absolute; left: 20px; top: 30px; width: 50px; height: 40px; }"
     "#c1 { position: absolute; right: 10px; bottom: 10px; width: 50px; height: 40px; }"
     "#c2 { position: absolute; left: 0; right: 0; top: 10%; height: 5px; } #c3 { height: 20px; }",
     4, {400, 300},
     {{"c0", {20, 30, 50, 40}}, {"c1", {340, 250, 50, 40}}, {"c2", {0, 30, 400, 5}},
      {"c3", {10, 10, 380, 20}}}},
    {"an auto-sized child fits its children and their margins",
     "#root { align-items: flex-start; } #c0 { padding: 4px; } #g0 { width: 30px; height: 40px; margin: 5px; }",
     1, {400, 300},
     {{"c0", {0, 0, 48, 58}}, {"g0", {9, 9, 30, 40}}}},
    {"a percentage basis grows from its resolved size",
     "#root { flex-direction: row; } #c0 { flex: 1 1 50%; } #c1 { flex: 1 1 25%; }",
     2, {400, 10},
     {{"c0", {0, 0, 250, 10}}, {"c1", {250, 0, 150, 10}}}},
    {"display none takes no room",
     "#root { flex-direction: row; } #c0 { display: none; } #c1 { width: 50px; }",
     2, {400, 10},
     {{"c0", {0, 0, 0, 0}}, {"c1", {0, 0, 50, 10}}}},
    {"min-height holds a shrinking column item",
     "#c0 { height: 200px; min-height: 180px; } #c1 { height: 200px; }",
     2, {100, 300},
     {{"c0", {0, 0, 100, 180}}, {"c1", {0, 180, 100, 120}}}},
};

INSTANTIATE_TEST_SUITE_P(Cases, FlexTable, ::testing::ValuesIn(kCases));

// Lays one tree out twice with only the label's text changed in between. The label has to come out
// wider, while the box in the sibling branch has to be equal to what it was.
TEST(FlexLayout, AChangedTextLaysOutOnlyItsPathAgain) {
  auto root = std::make_unique<Element>("root");
  auto* row = root->Add<Element>("row");
  auto* label = row->Add<engine::uitk::Label>("short", "label");
  auto* other = root->Add<Element>("other");
  other->Add<Element>("inner");
  Lay(*root, "#row { flex-direction: row; } #other { height: 30px; } #inner { height: 10px; }", {400, 300});
  // Held as a copy, since the second layout may write to the element's own box.
  Box innerBefore = root->Q("inner")->layoutBox();
  float widthBefore = label->layoutBox().width;
  label->SetText("a much longer text than before");
  // Same sheet and same size as the first time, so the text is the only input that differs.
  Lay(*root, "#row { flex-direction: row; } #other { height: 30px; } #inner { height: 10px; }", {400, 300});
  EXPECT_GT(label->layoutBox().width, widthBefore);
  EXPECT_EQ(root->Q("inner")->layoutBox(), innerBefore);
}

}  // namespace

namespace {

// A card in a scroll view centred on a screen: the view is as tall as the card while it fits,
// and no taller than the screen once it does not, so the rest scrolls.
TEST(ScrollViewLayout, TakesItsContentsHeightUpToItsMaximum) {
  // The screen is 400 tall and the view is centred in it, so viewY is (400 - viewHeight) / 2: a
  // 120 card gives 140, and a view that fills the screen gives 0.
  struct Case {
    float cardHeight;
    float viewHeight;
    float viewY;
  } cases[] = {{120, 120, 140}, {400, 400, 0}, {700, 400, 0}};
  for (const Case& c : cases) {
    Element root("root");
    auto* scroll = root.Add<engine::uitk::ScrollView>("scroll");
    scroll->content().Add<Element>("card");
    // The height goes through int because std::to_string on a float would write "120.000000" into
    // the sheet.
    std::string sheet =
        "#root { justify-content: center; align-items: center; }\n"
        "#scroll { max-height: 100%; width: 100%; max-width: 300px; }\n"
        "#card { height: " + std::to_string(static_cast<int>(c.cardHeight)) + "px; }";
    Lay(root, sheet.c_str(), {500, 400});
    // The width is 100% of 500 capped at 300, and centring leaves (500 - 300) / 2 = 100 on the
    // left.
    EXPECT_EQ(scroll->layoutBox(), (Box{100, c.viewY, 300, c.viewHeight})) << c.cardHeight;
    // What does not fit is what can be scrolled: 700 - 400 = 300 for the tallest card, and 0 for
    // the two that fit.
    EXPECT_EQ(scroll->maxOffset(), c.cardHeight - c.viewHeight) << c.cardHeight;
  }
}

}  // namespace
