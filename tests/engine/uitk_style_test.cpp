/*
 * Checks how style sheets are parsed, reported on when malformed, loaded from resources and
 * applied to elements. The cascade tests build a small tree, resolve it against a theme made from
 * text and read the computed style; after a change to classes, inline style or enabled state they
 * resolve again, since computed values are refreshed by that call. The parser tests read the rules
 * directly, or expect an error that carries the file, line and property.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/core/process_state.h"
#include "engine/platform/resources.h"
#include "engine/uitk/element.h"
#include "engine/uitk/label.h"
#include "engine/uitk/style_resolver.h"
#include "engine/uitk/style_sheet.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

using engine::Color;
using engine::uitk::Element;
using engine::uitk::Label;
using engine::uitk::StyleResolver;
using engine::uitk::StyleSheet;
using engine::uitk::StyleSheetError;
using engine::uitk::Theme;

namespace {

// Sheets are added in the order given, and that order is part of what the cascade tests depend on.
// The file name serves error messages only; nothing is read from disk.
Theme ThemeOf(std::initializer_list<const char*> sheets) {
  Theme theme;
  for (const char* sheet : sheets) theme.Add(StyleSheet::Parse(sheet, "test.uss"));
  return theme;
}

// Four rules compete for the font size: the name's 30 beats 20 from two classes and 10 from the
// type. For the colour, the two .heading rules tie and the later one gives blue, which beats both
// Label rules.
TEST(StyleCascade, SpecificityThenSheetThenOrderThenInline) {
  Element root("root");
  auto* card = root.Add<Element>("card");
  card->AddClass("card");
  auto* title = card->Add<Label>("Hi", "title");
  title->AddClass("heading");
  Theme theme = ThemeOf({
      "Label { font-size: 10px; color: #ff0000; }"
      "#title { font-size: 30px; }"           // a name beats classes
      ".card .heading { font-size: 20px; }"
      ".heading { color: #00ff00; }"
      ".heading { color: #0000ff; }",         // later in the sheet wins
      "Label { color: #ffffff; }",            // a type loses to a class even in a later sheet
  });
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(title->computed().fontSize, 30);
  EXPECT_EQ(title->computed().color, Color::Hex(0x0000ff));
  // An inline value beats even the name rule, but shows up in the computed style only after the
  // next Resolve.
  title->inlineStyle().fontSize = 12;
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(title->computed().fontSize, 12);
}

// The child has no rule of its own, so its colour and size can only come from the parent, while
// its padding stays at the default of 0.
TEST(StyleCascade, ColourAndFontSizeInheritButBoxesDoNot) {
  Element root("root");
  auto* parent = root.Add<Element>("parent");
  auto* child = parent->Add<Element>("child");
  StyleResolver::Resolve(root, ThemeOf({"#parent { color: #123456; font-size: 22px; padding: 7px; }"}));
  EXPECT_EQ(child->computed().color, Color::Hex(0x123456));
  EXPECT_EQ(child->computed().fontSize, 22);
  EXPECT_EQ(child->computed().padding[0].value, 0);
}

// Both inner elements carry class x, but only item is a direct child of list, so the > rule leaves
// deep at opacity 1. The second rule names an ancestor class that is absent at first, so deep
// keeps the default size of 14.
TEST(StyleCascade, ClassChangesAndChildCombinatorsRestyle) {
  Element root("root");
  auto* list = root.Add<Element>("list");
  auto* item = list->Add<Element>("item");
  auto* deep = item->Add<Element>("deep");
  item->AddClass("x");
  deep->AddClass("x");
  Theme theme = ThemeOf({"#list > .x { opacity: 0.5; } .on VisualElement#deep { font-size: 40px; }"});
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(item->computed().opacity, 0.5f);
  EXPECT_EQ(deep->computed().opacity, 1);
  EXPECT_EQ(deep->computed().fontSize, 14);
  // The class changes on list while the effect is on a grandchild, so resolving must reach
  // descendants whose own classes did not change. Removing it has to bring 14 back rather than
  // leave 40 behind.
  list->AddClass("on");
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(deep->computed().fontSize, 40);
  list->RemoveClass("on");
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(deep->computed().fontSize, 14);
}

TEST(StyleCascade, DisabledStateMatchesUnlessDisabledWithoutDimming) {
  Element root("root");
  auto* button = root.Add<Element>("b");
  Theme theme = ThemeOf({"#b:disabled { opacity: 0.4; }"});
  button->SetEnabled(false);
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(button->computed().opacity, 0.4f);
  // The second argument keeps :disabled from matching, so the opacity returns to 1 although the
  // element still counts as disabled.
  button->SetEnabled(false, false);
  StyleResolver::Resolve(root, theme);
  EXPECT_EQ(button->computed().opacity, 1);
  EXPECT_FALSE(button->enabledInHierarchy());
}

// What the error must report. Lines count from 1, and the property is empty when the fault lies
// outside a declaration, as in a selector or an unclosed block.
struct BadSheet {
  const char* text;
  int line;
  const char* property;
};

class MalformedSheet : public ::testing::TestWithParam<BadSheet> {};

TEST_P(MalformedSheet, NamesFileLineAndProperty) {
  const BadSheet& bad = GetParam();
  try {
    StyleSheet::Parse(bad.text, "screens/card.uss");
    // Reached only when Parse did not throw. An exception of another type is not caught here and
    // fails the test too.
    FAIL() << "parsed: " << bad.text;
  } catch (const StyleSheetError& e) {
    EXPECT_EQ(e.file(), "screens/card.uss");
    EXPECT_EQ(e.line(), bad.line) << e.what();
    EXPECT_EQ(e.property(), bad.property) << e.what();
    // The message itself must contain the position as file:line, not just the separate fields.
    EXPECT_NE(std::string(e.what()).find("screens/card.uss:" + std::to_string(bad.line)), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Faults, MalformedSheet,
    ::testing::Values(BadSheet{"#a {\n  width: 10px;\n  widht: 3px;\n}", 3, "widht"},
                      BadSheet{"#a { width: 10; }", 1, "width"},
                      BadSheet{"\n\n#a { color: #12345g; }", 3, "color"},
                      BadSheet{"#a { flex-direction: sideways; }", 1, "flex-direction"},
                      BadSheet{"#a {\n flex-grow 1; }", 2, "flex-grow"},
                      BadSheet{"#a { width: 1px; }\n\n.b {\n", 3, ""},
                      BadSheet{"/* open\n\n", 1, ""},
                      BadSheet{"#a, { width: 1px; }", 1, ""},
                      BadSheet{"#a { }\n}", 2, ""},
                      BadSheet{"#a { margin: 1px 2px 3px 4px 5px; }", 1, "margin"}));

TEST(StyleSheetFormat, ReadsShorthandsColoursAndComments) {
  StyleSheet sheet = StyleSheet::Parse(
      "/* card */ .c { margin: 1px 2px; padding: 3px 4px 5px; border-radius: 6px 7px 8px 9px;"
      " background-color: rgba(255, 0, 0, 0.5); color: #fff8; flex: 2; }");
  // Stops before the rule is indexed if parsing did not yield exactly one.
  ASSERT_EQ(sheet.rules().size(), 1u);
  const auto& s = sheet.rules()[0].style;
  // Sides are indexed top, right, bottom, left. Two values set the vertical and the horizontal
  // pair, so right and left are both 2; with three, the left side repeats the right one, which
  // gives 4, and the bottom is 5.
  EXPECT_EQ(s.margin[1]->value, 2);
  EXPECT_EQ(s.margin[3]->value, 2);
  EXPECT_EQ(s.padding[2]->value, 5);
  EXPECT_EQ(s.padding[3]->value, 4);
  EXPECT_EQ(*s.borderRadius[3], 9);
  EXPECT_EQ(*s.backgroundColor, (Color{1, 0, 0, 0.5f}));
  // Short hex doubles each digit, so the final 8 becomes 0x88, an alpha of about 0.533.
  EXPECT_NEAR(s.color->a, 0x88 / 255.0f, 1e-6);
  // A lone number in flex sets the grow factor and also turns the basis into 0.
  EXPECT_EQ(*s.flexGrow, 2);
  EXPECT_EQ(s.flexBasis->value, 0);
}

}  // namespace

namespace {

// Load takes a path without its extension, relative to the resource root, and the error names the
// file with .uss added.
TEST(StyleSheetResource, LoadsTheSheetBesideItsPathAndNamesAMissingOne) {
  testing_support::TempFolder folder;
  testing_support::WriteFile(folder.path() / "Themes/Card.uss", "#a { width: 12px; }");
  engine::Resources::SetRoot(folder.path());
  StyleSheet sheet = StyleSheet::Load("Themes/Card");
  ASSERT_EQ(sheet.rules().size(), 1u);
  EXPECT_EQ(sheet.rules()[0].style.width, engine::uitk::Length::Px(12));
  try {
    StyleSheet::Load("Themes/Missing");
    FAIL() << "a missing sheet loaded";
  } catch (const StyleSheetError& e) {
    EXPECT_EQ(e.file(), "Themes/Missing.uss");
  }
  // SetRoot reaches beyond this test's own objects, so the process state is reset before the next
  // test runs.
  engine::ProcessState::ResetAll();
}

}  // namespace
