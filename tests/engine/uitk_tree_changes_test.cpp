#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "support/test_runtime.h"

using engine::uitk::Button;
using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::Length;
using engine::uitk::Panel;
using engine::uitk::UiEvent;

namespace {

std::vector<std::string> Names(const Element& parent) {
  std::vector<std::string> names;
  for (const auto& child : parent.children()) names.push_back(child->name());
  return names;
}

// Two lists of rows; the middle row of the first one is the one the user presses.
struct Lists {
  Lists() {
    engine::Screen::SetSize(800, 600);
    panel = engine::GameObject::Create("Panel")->AddComponent<Panel>();
    list = panel->root().Add<Element>("list");
    other = panel->root().Add<Element>("other");
    for (int i = 0; i < 3; ++i) AddRow(*list, "row" + std::to_string(i));
    pressed = static_cast<Button*>(list->children()[1].get());
    panel->Refresh();
  }

  static Button* AddRow(Element& into, std::string name) {
    auto* row = into.Add<Button>(name, name);
    row->inlineStyle().height = Length::Px(40);
    row->inlineStyle().flexShrink = 0;
    return row;
  }

  Panel* panel;
  Element* list;
  Element* other;
  Button* pressed;
};

enum class Trigger { Click, KeyPress };

void Press(Lists& lists, Trigger trigger) {
  if (trigger == Trigger::Click) {
    engine::uitk::Box at = lists.pressed->worldBox();
    engine::Vec2 middle{at.x + at.width / 2, at.y + at.height / 2};
    lists.panel->PointerDown(middle);
    lists.panel->PointerUp(middle);
  } else {
    lists.panel->Focus(lists.pressed);
    lists.panel->KeyDown(engine::uitk::Key::Enter);
  }
}

TEST(UitkTreeChanges, AHandlerMayRemoveMoveOrRebuildWhatTheEventIsWalking) {
  testing_support::TestRuntime test;
  const struct {
    const char* what;
    std::function<void(Lists&)> change;
    std::vector<std::string> listAfter, otherAfter;
  } cases[] = {
      {"removes its own row", [](Lists& l) { l.pressed->RemoveFromParent(); },
       {"row0", "row2"}, {}},
      {"moves its row to the other list", [](Lists& l) { l.pressed->MoveTo(*l.other, 0); },
       {"row0", "row2"}, {"row1"}},
      {"rebuilds its list", [](Lists& l) {
         l.list->Clear();
         Lists::AddRow(*l.list, "new0");
         Lists::AddRow(*l.list, "new1");
       }, {"new0", "new1"}, {}},
      {"removes the list it sits in", [](Lists& l) { l.list->RemoveFromParent(); }, {}, {}},
      {"moves a row, then removes it", [](Lists& l) {
         l.pressed->MoveTo(*l.other);
         l.pressed->RemoveFromParent();
       }, {"row0", "row2"}, {}},
  };
  for (Trigger trigger : {Trigger::Click, Trigger::KeyPress}) {
    for (const auto& c : cases) {
      SCOPED_TRACE(std::string(c.what) + (trigger == Trigger::Click ? " on a click" : " on a key press"));
      Lists lists;
      int clicks = 0;
      std::vector<std::string> seenByList;
      lists.pressed->Clicked.Connect([&] {
        ++clicks;
        c.change(lists);
      });
      // A handler further up the path still runs, over the tree as it was.
      lists.list->RegisterCallback(trigger == Trigger::Click ? EventType::Click : EventType::KeyDown,
                                   [&](UiEvent&) { seenByList = Names(*lists.list); });
      Press(lists, trigger);
      EXPECT_EQ(clicks, 1);
      ASSERT_GE(seenByList.size(), 3u);
      EXPECT_EQ(std::vector<std::string>(seenByList.begin(), seenByList.begin() + 3),
                (std::vector<std::string>{"row0", "row1", "row2"}));
      bool listKept = lists.panel->root().Q("list") != nullptr;
      if (listKept) EXPECT_EQ(Names(*lists.list), c.listAfter);
      else EXPECT_TRUE(c.listAfter.empty());
      EXPECT_EQ(Names(*lists.other), c.otherAfter);
      Element* focused = lists.panel->focused();
      EXPECT_TRUE(!focused || focused->panel() == lists.panel);
      lists.panel->Refresh();
    }
  }
}

TEST(UitkTreeChanges, AClickMayReplaceTheWholeDocument) {
  testing_support::TestRuntime test;
  Lists lists;
  int bubbled = 0;
  lists.pressed->Clicked.Connect([&] { lists.panel->SetRoot(std::make_unique<Element>("fresh")); });
  lists.list->RegisterCallback(EventType::Click, [&](UiEvent&) { ++bubbled; });
  Press(lists, Trigger::Click);
  EXPECT_EQ(bubbled, 1);
  EXPECT_EQ(lists.panel->root().name(), "fresh");
  EXPECT_EQ(lists.panel->Pick({10, 10}), nullptr);
}

TEST(UitkTreeChanges, AGeometryHandlerMayRebuildTheListBeingLaidOut) {
  testing_support::TestRuntime test;
  Lists lists;
  int rebuilt = 0;
  lists.pressed->RegisterCallback(EventType::GeometryChanged, [&](UiEvent&) {
    if (rebuilt++) return;
    lists.list->Clear();
    for (int i = 0; i < 40; ++i) Lists::AddRow(*lists.list, "new" + std::to_string(i));
  });
  lists.list->inlineStyle().width = Length::Px(300);
  lists.panel->Refresh();
  EXPECT_EQ(lists.list->children().size(), 40u);
  EXPECT_EQ(lists.list->children()[0]->name(), "new0");
  lists.panel->Refresh();
  EXPECT_EQ(lists.list->children()[39]->worldBox().y, 39 * 40);
}

}  // namespace
