/*
 * Drives a scroll view inside a panel with keys, wheel turns and focus moves, and checks the
 * offset it ends up with. Keys start at the focused element and wheel turns at the element under
 * the pointer; a scroll view takes them when they reach it and it can still move. Most tests call
 * the panel directly, while one pushes events through the input queues and steps the runtime to
 * cover the whole route. Positions come from the last layout, so the tests refresh the panel after
 * changing the tree and before measuring it.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/sdl_key_translator.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/input/input_queue.h"
#include "engine/input/key_input.h"
#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/scroll_view.h"
#include "engine/uitk/text_field.h"
#include "support/test_runtime.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::Key;
using engine::uitk::Length;
using engine::uitk::Panel;
using engine::uitk::ScrollView;
using engine::uitk::TextField;

namespace {

// A 200-unit view over twenty 50-unit rows (so it scrolls 800), the third row a button and the
// fifth a text field, with a button before the view and one after it.
class UitkScrolling : public ::testing::Test {
 protected:
  // The closing Refresh gives the elements their boxes, which the tests need before they can aim a
  // pointer at the view or scroll it. The screen size is set before the panel exists, so that
  // layout runs against 800 by 600.
  UitkScrolling() {
    engine::Screen::SetSize(800, 600);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    before = panel->root().Add<Button>("Before", "before");
    scroll = panel->root().Add<ScrollView>("scroll");
    scroll->inlineStyle().height = Length::Px(200);
    // Without shrinking, the view stays 200 tall and the rows 50 each, so the content is 20 * 50 =
    // 1000 and the largest offset 1000 - 200 = 800.
    scroll->inlineStyle().flexShrink = 0;
    for (int i = 0; i < 20; ++i) {
      std::string name = "row" + std::to_string(i);
      Element* row = i == 2   ? scroll->content().Add<Button>(name, name)
                     : i == 4 ? static_cast<Element*>(scroll->content().Add<TextField>("", name))
                              : scroll->content().Add<Element>(name);
      row->inlineStyle().height = Length::Px(50);
      row->inlineStyle().flexShrink = 0;
    }
    after = panel->root().Add<Button>("After", "after");
    panel->Refresh();
  }

  // Searches by name from the root on each call and returns the base type, so a caller that needs
  // the text field casts it.
  Element* Row(int i) { return panel->root().Q("row" + std::to_string(i)); }
  // A point halfway down the view, in the panel's coordinates, where y grows downwards.
  engine::Vec2 InView() {
    engine::uitk::Box box = scroll->worldBox();
    return {box.x + 10, box.y + 100};
  }

  // Being a member, the runtime is up before the constructor body creates the game object.
  testing_support::TestRuntime test;
  Panel* panel;
  Button* before;
  ScrollView* scroll;
  Button* after;
};

TEST_F(UitkScrolling, KeysScrollTheViewTheFocusIsIn) {
  // An arrow moves 40 and a page 160, which leaves 40 of the 200 in sight. Offsets stop at both
  // ends: Up from 0 stays at 0, and PageDown from 700 gives 800, not 860.
  const struct {
    Key key;
    bool shift;
    float from, to;
  } cases[] = {
      {Key::Down, false, 0, 40},       {Key::Up, false, 100, 60},     {Key::Up, false, 0, 0},
      {Key::PageDown, false, 0, 160},  {Key::PageUp, false, 400, 240}, {Key::Space, false, 0, 160},
      {Key::Space, true, 400, 240},    {Key::Home, false, 500, 0},     {Key::End, false, 10, 800},
      {Key::PageDown, false, 700, 800},
  };
  // The same results are expected with the focus on the view itself and on the button inside it,
  // so that button has to let Space through as well.
  for (Element* focus : {static_cast<Element*>(scroll), Row(2)}) {
    for (const auto& c : cases) {
      SCOPED_TRACE("key " + std::to_string(static_cast<int>(c.key)) + (c.shift ? " with shift" : "") +
                   " from " + std::to_string(c.from) + " with the focus on " + focus->name());
      panel->Focus(focus);
      // Set after focusing, so whatever focusing does to the offset cannot disturb the starting
      // point.
      scroll->SetScrollOffset(c.from);
      panel->Refresh();
      panel->KeyDown(c.key, c.shift);
      EXPECT_EQ(scroll->scrollOffset(), c.to);
    }
  }
}

// Home puts the caret at 0, End at 3 and Left at 2. Space as a key must insert nothing, since
// typed text arrives through TextInput; had it added a character, the caret would end at 3.
// PageDown is no editing key and goes on to the view.
TEST_F(UitkScrolling, AFieldKeepsItsEditingKeysAndPassesOnTheOthers) {
  auto* field = static_cast<TextField*>(Row(4));
  field->SetValue("a b");
  panel->Focus(field);
  for (Key key : {Key::Home, Key::Space, Key::End, Key::Left}) panel->KeyDown(key);
  EXPECT_EQ(scroll->scrollOffset(), 0);
  EXPECT_EQ(field->caret(), 2u);
  panel->KeyDown(Key::PageDown);
  EXPECT_EQ(scroll->scrollOffset(), 160);
}

// Both keys would move a view that starts at 0, so an offset still at 0 shows that neither reached
// it: first with the focus on a sibling, then with no focus at all.
TEST_F(UitkScrolling, KeysOutsideTheViewDoNotScrollIt) {
  panel->Focus(before);
  panel->KeyDown(Key::PageDown);
  panel->Focus(nullptr);
  panel->KeyDown(Key::End);
  EXPECT_EQ(scroll->scrollOffset(), 0);
}

TEST_F(UitkScrolling, TheWheelScrollsTheViewUnderThePointerAndPassesOnWhatItCannot) {
  // A negative y scrolls towards the end, one step per unit, so -2 moves two steps and the
  // following +1 takes one back.
  panel->Wheel(InView(), {0, -2});
  EXPECT_EQ(scroll->scrollOffset(), 2 * ScrollView::kWheelStep);
  panel->Wheel(InView(), {0, 1});
  EXPECT_EQ(scroll->scrollOffset(), ScrollView::kWheelStep);
  panel->Wheel({10, 5}, {0, -1});  // over the button before it
  EXPECT_EQ(scroll->scrollOffset(), ScrollView::kWheelStep);

  // An inner view at its end lets the outer one take the wheel.
  auto* inner = Row(1)->Add<ScrollView>("inner");
  // 70 of content in a height of 50 leaves the inner view only 20 to scroll.
  inner->inlineStyle().height = Length::Px(50);
  inner->content().Add<Element>("tall")->inlineStyle().height = Length::Px(70);
  panel->Refresh();
  // Back to the top so that row 1 is in view and the outer offset has a known start; the Refresh
  // after it updates the boxes used for aiming.
  scroll->SetScrollOffset(0);
  panel->Refresh();
  engine::uitk::Box box = inner->worldBox();
  engine::Vec2 overInner{box.x + 5, box.y + 5};
  // The inner view uses up its 20 and the rest of the step is not handed on, so the outer one
  // stays at 0. The next turn finds the inner view at its end and goes to the outer one as a full
  // step.
  panel->Wheel(overInner, {0, -1});
  EXPECT_EQ(inner->scrollOffset(), 20);
  EXPECT_EQ(scroll->scrollOffset(), 0);
  panel->Wheel(overInner, {0, -1});
  EXPECT_EQ(scroll->scrollOffset(), ScrollView::kWheelStep);
}

TEST_F(UitkScrolling, TheWheelAndTheKeysArriveFromTheWindow) {
  engine::HeadlessBackend::Install(test.runtime(), {800, 600});
  panel->Focus(scroll);
  engine::uitk::Box box = scroll->worldBox();
  engine::Vec2 screen{box.x + 10, 600 - (box.y + 100)};  // the screen's y grows upwards
  engine::PointerEvent wheel{engine::PointerEvent::Kind::Scroll, -1, screen};
  wheel.scrollDelta = {0, -1};
  engine::InputQueue::Push(wheel);
  // The queued event reaches the panel only when the runtime runs a frame.
  test.Step();
  EXPECT_EQ(scroll->scrollOffset(), ScrollView::kWheelStep);

  // Zeroed, so no modifier is set and the key counts as pressed without shift.
  SDL_Event key{};
  key.type = SDL_KEYDOWN;
  key.key.keysym.sym = SDLK_PAGEDOWN;
  auto pageDown = engine::SdlKeyTranslator::Translate(key);
  ASSERT_TRUE(pageDown);
  engine::KeyInputQueue::Push(*pageDown);
  test.Step();
  // The page adds to what the wheel left behind.
  EXPECT_EQ(scroll->scrollOffset(), ScrollView::kWheelStep + 160);
}

TEST_F(UitkScrolling, TabReachesEveryFocusableElementInDocumentOrderAndShowsIt) {
  // The root takes part only because of this call. Six elements are then focusable, so the seventh
  // Tab wraps round to the root, and plain rows are passed over.
  panel->root().SetFocusable(true);
  std::vector<std::string> order;
  for (int i = 0; i < 7; ++i) {
    panel->KeyDown(Key::Tab);
    order.push_back(panel->focused()->name());
  }
  EXPECT_EQ(order, (std::vector<std::string>{"root", "before", "scroll", "row2", "row4", "after", "root"}));
  // Backwards from the root wraps to the last element, and then enters the view from its end.
  panel->KeyDown(Key::Tab, true);
  EXPECT_EQ(panel->focused(), after);
  panel->KeyDown(Key::Tab, true);
  EXPECT_EQ(panel->focused(), Row(4));

  // A row below the view is scrolled up into it when the focus lands there.
  auto* last = static_cast<Button*>(Row(19)->Add<Button>("Last", "last"));
  last->inlineStyle().height = Length::Px(50);
  // The new button needs a box before Tab can bring it into view.
  panel->Refresh();
  panel->Focus(Row(4));
  panel->KeyDown(Key::Tab);
  EXPECT_EQ(panel->focused(), last);
  // The boxes are read only after the new offset has been laid out. Both edges are checked, so the
  // button must be wholly inside the view.
  panel->Refresh();
  engine::uitk::Box view = scroll->contentBox(), shown = last->worldBox();
  EXPECT_GE(shown.y, view.y);
  EXPECT_LE(shown.y + shown.height, view.y + view.height);
}

}  // namespace
