/*
 * Exercises single-line text editing from typed input down to the drawn quads. A table of editing
 * scripts checks values and selections, while the drawing tests read the draw list to see where
 * the text and the caret land in a narrow field. Smaller tests cover the password mask, the
 * counting and cutting of UTF text, the translation of SDL events, and which of several panels
 * receives the keys of a frame. In these tests a field gets input only through its panel, and only
 * while it has the focus there.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/key_input.h"
#include "engine/render/draw_list.h"
#include "engine/backends/sdl/sdl_key_translator.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/text_field.h"
#include "engine/uitk/utf_text.h"
#include "support/test_runtime.h"

using engine::uitk::Key;
using engine::uitk::Panel;
using engine::uitk::TextField;
using engine::uitk::UtfText;

namespace {

// One step of an editing script: type text, or press a key (with shift).
struct Step {
  // When this is not empty the step types it and the key is ignored, so a key step leaves it
  // empty.
  std::string typed;
  Key key = Key::None;
  bool shift = false;
};

// One script: the field starts with a value, the steps run in order, and the value and selection
// are compared once at the end.
struct EditCase {
  const char* what;
  // Counted in UTF-16 units, not bytes or characters; -1 stands for no limit.
  int maxLength;
  std::string start;
  std::vector<Step> steps;
  std::string value;
  std::string selected;
};

class TextFieldEditing : public ::testing::TestWithParam<EditCase> {};

// The runtime and the panel are new for each case, so no focus, caret or selection carries over.
TEST_P(TextFieldEditing, EndsWithTheExpectedValue) {
  const EditCase& c = GetParam();
  testing_support::TestRuntime test;
  engine::Screen::SetSize(800, 600);
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  auto* field = panel->root().Add<TextField>("E-mail", "email");
  // The limit is in place before the start value, so it applies to everything the script types.
  field->SetMaxLength(c.maxLength);
  field->SetValue(c.start);
  // Without the focus the panel would have no field to give the steps to. The caret is then at the
  // end of the start value: typing "cdef" after "ab" with a limit of 4 gives "abcd".
  panel->Focus(field);
  for (const Step& step : c.steps) {
    if (!step.typed.empty()) panel->TextInput(step.typed);
    else panel->KeyDown(step.key, step.shift);
  }
  EXPECT_EQ(field->value(), c.value) << c.what;
  EXPECT_EQ(field->selectedText(), c.selected) << c.what;
}

// These strings must stay above the tables that use them, because objects at namespace scope are
// initialised in the order they are defined.
const std::string kEmoji = "\xF0\x9F\x98\x80";       // U+1F600, two UTF-16 units
const std::string kCombined = "e\xCC\x81";           // e + U+0301
// Two code points and four UTF-16 units, yet a single step for the caret and for Backspace.
const std::string kToned = "\U0001F44D\U0001F3FD";        // thumbs up, medium skin tone
// Three code points held together by the joiner; one Left has to pass all of them.
const std::string kJoined = "\U0001F469\u200D\U0001F467";  // woman, joiner, girl
const std::string kKana = "\xE3\x81\x8B\xE3\x81\x8A";  // かお, composed and sent at once

// With a limit of 3, "ab" and an emoji would need 2 + 2 = 4 units, so the emoji is dropped whole
// rather than split. With a limit of 4 it fits exactly and the "c" after it is cut. Two
// shift+Lefts on "hello" select "lo", and typing "p!" in their place gives "help!". Backspace
// treats sequences differently: a combining mark goes alone and leaves its letter, while an emoji
// with a skin tone goes as one.
const EditCase kEdits[] = {
    {"typing appends", -1, "", {{"ab"}, {"c"}}, "abc", ""},
    {"the limit cuts what is typed", 4, "ab", {{"cdef"}}, "abcd", ""},
    {"an emoji that does not fit whole is left out", 3, "ab", {{kEmoji}}, "ab", ""},
    {"an emoji counts two units", 4, "ab", {{kEmoji + "c"}}, "ab" + kEmoji, ""},
    {"backspace takes one code point, not one byte", -1, "a" + kEmoji, {{"", Key::Backspace}}, "a", ""},
    {"backspace over a combined character takes the mark first", -1, kCombined,
     {{"", Key::Backspace}}, "e", ""},
    {"backspace takes a toned emoji whole", -1, "a" + kToned, {{"", Key::Backspace}}, "a", ""},
    {"left steps over a joined emoji whole", -1, kJoined, {{"", Key::Left}, {"x"}}, "x" + kJoined, ""},
    {"composed text arrives whole", -1, "", {{kKana}}, kKana, ""},
    {"shift+left selects, typing replaces the selection", -1, "hello",
     {{"", Key::Left, true}, {"", Key::Left, true}, {"p!"}}, "help!", ""},
    {"a selection is kept while extended", -1, "abc", {{"", Key::Home, true}}, "abc", "abc"},
    {"delete removes the next code point", -1, kEmoji + "x", {{"", Key::Home}, {"", Key::Delete}}, "x", ""},
    {"backspace removes a selection", -1, "abcd", {{"", Key::Left, true}, {"", Key::Left, true},
     {"", Key::Backspace}}, "ab", ""},
};

INSTANTIATE_TEST_SUITE_P(Table, TextFieldEditing, ::testing::ValuesIn(kEdits));

// The field stores the real text and only the inner label shows dots. The comparison is made on
// widths: "p" and an emoji are two code points, so they must measure the same as two mask
// characters.
TEST(TextFieldMask, ShowsOneDotPerCodePointAndKeepsTheValue) {
  testing_support::TestRuntime test;
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  auto* field = panel->root().Add<TextField>("Password", "password");
  field->SetPassword(true);
  std::vector<std::string> changes;
  field->ValueChanged.Connect([&](const std::string& v) { changes.push_back(v); });
  panel->Focus(field);
  // Five bytes in one call, which must raise ValueChanged once, with the complete new value rather
  // than once per character.
  panel->TextInput("p" + kEmoji);
  auto* input = field->Q<engine::uitk::Label>("text-input");
  ASSERT_NE(input, nullptr);
  panel->Refresh();
  EXPECT_EQ(field->value(), "p" + kEmoji);
  EXPECT_EQ(changes, std::vector<std::string>{"p" + kEmoji});
  // The shown text is measured, so two dots are as wide as two dots, not as "p" and a face.
  auto* plain = panel->root().Add<engine::uitk::Label>(std::string(TextField::kMask) + TextField::kMask, "dots");
  // Both labels are set to flex-start so that their widths follow their text. Stretched across the
  // column, the two could be equal whatever they show.
  plain->inlineStyle().alignSelf = engine::uitk::Align::FlexStart;
  input->inlineStyle().alignSelf = engine::uitk::Align::FlexStart;
  panel->Refresh();
  EXPECT_EQ(input->layoutBox().width, plain->layoutBox().width);
}

// What a field drew of its text, in screen pixels (the panel's scale is 1).
struct DrawnLine {
  // The outer edges of the text quad. They may lie outside the field when the text has slid, since
  // the clip is kept apart.
  float textLeft = 0, textRight = 0;
  // Empty when no text was drawn or when the text was drawn without a clip.
  std::optional<engine::Rect> textClip;
  // Both are empty when no caret was drawn, which is how a test recognises a hidden one.
  std::optional<float> caretLeft, caretRight;
};

// Sorts the quads by texture: those with one are taken as text, those without as the caret. A
// later quad overwrites an earlier one of its kind, so the result describes the last of each.
// Corners 0 and 2 lie opposite each other and give the left and right edges. The panel must be
// refreshed first, as this only draws.
DrawnLine Drawn(Panel& panel) {
  engine::DrawList list;
  panel.Draw(list);
  DrawnLine drawn;
  for (const engine::DrawQuad& quad : list.quads()) {
    if (quad.texture) {
      drawn.textLeft = quad.corners[0].x;
      drawn.textRight = quad.corners[2].x;
      drawn.textClip = quad.clip;
    } else {
      drawn.caretLeft = quad.corners[0].x;
      drawn.caretRight = quad.corners[2].x;
    }
  }
  return drawn;
}

// Each case sets up a field 200 pixels wide, presses its keys and then draws once. Two things are
// compared with the content box: where the text starts, which tells whether it has slid, and where
// the caret stands.
TEST(TextFieldLine, StaysInsideItsBoxAndSlidesToKeepTheCaretInView) {
  const std::string address = std::string(60, 'w') + "@example.org";  // 72 characters
  // Where the caret should be: not drawn, exactly on the left edge, exactly on the right edge, or
  // clear of the left edge without being pinned to the right one.
  enum class Caret { Hidden, AtLeft, AtRight, Inside };
  const struct {
    const char* what;
    std::string value;
    bool focused;
    std::vector<Key> keys;
    bool textFromLeft;
    Caret caret;
  } cases[] = {
      {"a long address with the caret at its end", address, true, {Key::End}, false, Caret::AtRight},
      {"the caret back at the start", address, true, {Key::Home}, true, Caret::AtLeft},
      {"the caret moved one step from the start", address, true, {Key::Home, Key::Right}, true, Caret::Inside},
      {"a caret that leaves the right edge pulls the text along", address, true,
       {Key::End, Key::Home, Key::End}, false, Caret::AtRight},
      {"a field without the focus shows the start", address, false, {}, true, Caret::Hidden},
      {"a short text does not slide", "kim@example.org", true, {Key::End}, true, Caret::Inside},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    testing_support::TestRuntime test;
    engine::Screen::SetSize(800, 600);
    auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    auto* field = panel->root().Add<TextField>("E-mail", "email");
    // Far too narrow for 72 characters at a font size of 16, while the short address in the last
    // case still fits.
    field->inlineStyle().width = engine::uitk::Length::Px(200);
    auto* input = field->Q<engine::uitk::Label>("text-input");
    input->inlineStyle().fontSize = 16;
    field->SetValue(c.value);
    if (c.focused) panel->Focus(field);
    for (Key key : c.keys) panel->KeyDown(key);
    // Layout must run after the keys, because the boxes and the drawing below depend on the final
    // value and caret.
    panel->Refresh();
    engine::uitk::Box box = input->contentBox();
    DrawnLine drawn = Drawn(*panel);
    // Text without a clip could spill out of the field, so a missing clip ends the test before it
    // is read.
    ASSERT_TRUE(drawn.textClip);
    EXPECT_GE(drawn.textClip->x, box.x);
    EXPECT_LE(drawn.textClip->x + drawn.textClip->width, box.x + box.width);
    if (c.textFromLeft) {
      EXPECT_NEAR(drawn.textLeft, box.x, 2.0f);
    } else {
      // With the end of the address in view, its start must lie well to the left of the box; text
      // that had not slid would start at box.x.
      EXPECT_LT(drawn.textLeft, box.x - 300);
    }
    EXPECT_EQ(drawn.caretLeft.has_value(), c.caret != Caret::Hidden);
    // A field without a caret has nothing more to check, and the lines below dereference both
    // caret edges.
    if (!drawn.caretLeft) continue;
    EXPECT_GE(*drawn.caretLeft, box.x);
    EXPECT_LE(*drawn.caretRight, box.x + box.width + 0.01f);
    switch (c.caret) {
      case Caret::AtLeft: EXPECT_EQ(*drawn.caretLeft, box.x); break;
      case Caret::AtRight: EXPECT_NEAR(*drawn.caretRight, box.x + box.width, 0.01f); break;
      // One step from the start the caret must have moved visibly, so merely being at or after the
      // left edge is not enough.
      case Caret::Inside: EXPECT_GT(*drawn.caretLeft, box.x + 1); break;
      case Caret::Hidden: break;
    }
  }
}

// One Left must cross both code points of the toned emoji. The distance the caret travels is then
// the width of the picture: 136 * 16 / 128 = 17 pixels.
TEST(TextFieldLine, TheCaretStepsOverAWholeEmojiAndStandsWhereItsPictureEnds) {
  testing_support::TestRuntime test;
  engine::Screen::SetSize(800, 600);
  auto* panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
  auto* field = panel->root().Add<TextField>("Name", "name");
  field->Q<engine::uitk::Label>("text-input")->inlineStyle().fontSize = 16;
  field->SetValue("Mia " + kToned);
  panel->Focus(field);
  panel->KeyDown(Key::End);
  panel->Refresh();
  DrawnLine atEnd = Drawn(*panel);
  ASSERT_TRUE(atEnd.caretLeft);
  // At the end of the value the caret has to meet the right edge of the last thing drawn, so
  // measuring and drawing must agree on the emoji's width.
  EXPECT_NEAR(*atEnd.caretLeft, atEnd.textRight, 1.0f);
  panel->KeyDown(Key::Left);
  panel->Refresh();
  DrawnLine before = Drawn(*panel);
  // The colour emoji's strike, 136 by 128 pixels, scaled to the 16-pixel line.
  EXPECT_NEAR(*atEnd.caretLeft - *before.caretLeft, std::lround(136.0 * 16 / 128), 0.01f);
}

TEST(UtfText, CountsUtf16UnitsAndCutsWholeCodePoints) {
  // One unit for "a", two for the emoji, and one each for "e" and its combining mark make 5.
  EXPECT_EQ(UtfText::Utf16Length("a" + kEmoji + kCombined), 5);
  // Taking the emoji as well would need 3 units, so the prefix ends before it instead of cutting
  // it in half.
  EXPECT_EQ(UtfText::PrefixWithin("a" + kEmoji, 2), "a");
  // The limit is in units: one kana takes three bytes but only one unit.
  EXPECT_EQ(UtfText::PrefixWithin(kKana, 1), "\xE3\x81\x8B");
}

}  // namespace

namespace {

TEST(SdlKeyTranslator, PassesTypedTextWholeAndTheEditingKeys) {
  SDL_Event text{};
  text.type = SDL_TEXTINPUT;
  // SDL keeps the text in a fixed array inside the event, so the copy is bounded by the size of
  // that array. The sample is two characters of three bytes each, which must come through
  // undivided.
  std::snprintf(text.text.text, sizeof text.text.text, "%s", "\xE6\x97\xA5\xE6\x9C\xAC");
  auto typed = engine::SdlKeyTranslator::Translate(text);
  ASSERT_TRUE(typed);
  EXPECT_EQ(typed->text, "\xE6\x97\xA5\xE6\x9C\xAC");
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_TAB;
  key.key.keysym.mod = KMOD_LSHIFT;
  auto tab = engine::SdlKeyTranslator::Translate(key);
  ASSERT_TRUE(tab);
  EXPECT_EQ(tab->code, engine::KeyInput::Code::Tab);
  EXPECT_TRUE(tab->shift);
  // Letters reach the field as text input, so a plain letter key translates to nothing; passing it
  // on as well would report the same press twice.
  key.key.keysym.sym = SDLK_a;
  EXPECT_FALSE(engine::SdlKeyTranslator::Translate(key));
}

// Both panels have a focused field, so the sorting order alone decides who gets the keys. Both
// events are handled in one step and in the order they were pushed: "hi" and then Backspace leaves
// "h" in the upper field and nothing in the lower.
TEST(PanelKeys, TheTopmostPanelTakesTheFramesKeys) {
  testing_support::TestRuntime test;
  auto* below = engine::GameObject::Create("Below")->AddComponent<Panel>();
  auto* above = engine::GameObject::Create("Above")->AddComponent<Panel>();
  below->SetSortingOrder(20000);
  above->SetSortingOrder(21000);
  auto* lower = below->root().Add<TextField>("", "lower");
  auto* upper = above->root().Add<TextField>("", "upper");
  below->Focus(lower);
  above->Focus(upper);
  // The values are the key code, shift and the typed text. Typed text travels with code None, and
  // a key with an empty text.
  engine::KeyInputQueue::Push({engine::KeyInput::Code::None, false, "hi"});
  engine::KeyInputQueue::Push({engine::KeyInput::Code::Backspace, false, ""});
  test.Step();
  EXPECT_EQ(upper->value(), "h");
  EXPECT_EQ(lower->value(), "");
}

// A panel that shows nothing (its root hidden, as a closed overlay keeps it) leaves the keys to
// the one below it.
TEST(PanelKeys, APanelShowingNothingLeavesTheKeysToTheOneBelow) {
  testing_support::TestRuntime test;
  auto* below = engine::GameObject::Create("Below")->AddComponent<Panel>();
  auto* above = engine::GameObject::Create("Above")->AddComponent<Panel>();
  below->SetSortingOrder(20000);
  above->SetSortingOrder(21000);
  auto* lower = below->root().Add<TextField>("", "lower");
  auto* upper = above->root().Add<TextField>("", "upper");
  below->Focus(lower);
  above->Focus(upper);
  // The upper field keeps its focus while hidden, so it is the missing display, not a missing
  // focus, that sends the keys down.
  above->root().inlineStyle().display = engine::uitk::Display::None;
  // Refresh carries the inline change into the computed style before the next frame's keys are
  // handed out.
  above->Refresh();
  engine::KeyInputQueue::Push({engine::KeyInput::Code::None, false, "hi"});
  test.Step();
  EXPECT_EQ(lower->value(), "hi");
  EXPECT_EQ(upper->value(), "");
  // Shown again, the upper panel takes the keys back without a new call to Focus, and the lower
  // field keeps the "hi" it received in the meantime.
  above->root().inlineStyle().display = engine::uitk::Display::Flex;
  above->Refresh();
  engine::KeyInputQueue::Push({engine::KeyInput::Code::None, false, "!"});
  test.Step();
  EXPECT_EQ(upper->value(), "!");
  EXPECT_EQ(lower->value(), "hi");
}

}  // namespace
