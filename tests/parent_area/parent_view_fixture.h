#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/uitk/button.h"
#include "engine/uitk/panel.h"
#include "parent_area/membership_parent_settings_view.h"
#include "support/test_runtime.h"
#include "valid_bindings.h"

namespace parent_area_tests {

// A parent area view on the headless backend, with every action it sends recorded.
class ParentViewTest : public ::testing::Test {
 protected:
  using Action = std::pair<std::string, std::string>;

  explicit ParentViewTest(engine::HeadlessOptions screen = {1600, 900})
      : backend(engine::HeadlessBackend::Install(test.runtime(), screen)) {}

  void SetUp() override {
    bindings = ValidBindings();
    area = engine::GameObject::Create("Area");
  }

  MembershipParentSettingsView& View() {
    if (!view) {
      view = MembershipParentSettingsView::Create(*area, bindings);
      view->ActionRequested = [this](const std::string& action, const std::string& argument) {
        actions.emplace_back(action, argument);
      };
      view->ProfileSaveRequested = [this](const ParentChildProfile& profile, bool creating) {
        saves.emplace_back(profile, creating);
      };
    }
    return *view;
  }

  void Show(ParentSettingsPage page) {
    View().Present(snapshot, page);
    test.Step();
  }

  engine::uitk::Panel& Panel() { return *View().panel(); }
  engine::uitk::Element* Find(std::string_view name) { return Panel().root().Q(name); }

  // A press and release at the element's centre, as a pointer would.
  void Click(engine::uitk::Element& element) {
    // Where the element is drawn now: a sheet's grid settles in the layout after it opens.
    Panel().Refresh();
    Panel().Refresh();
    engine::uitk::Box box = element.worldBox();
    engine::Vec2 at{box.x + box.width / 2, box.y + box.height / 2};
    Panel().PointerDown(at);
    Panel().PointerUp(at);
    test.Step();
  }
  void Click(std::string_view name) {
    engine::uitk::Element* element = Find(name);
    ASSERT_NE(element, nullptr) << name;
    Click(*element);
  }
  // The first button that reads `text` (underlined ones too).
  engine::uitk::Button* ButtonReading(std::string_view text) {
    for (auto* button : Panel().root().QueryType<engine::uitk::Button>())
      if (button->text() == text || button->text() == "<u>" + std::string(text) + "</u>")
        return button;
    return nullptr;
  }
  void ClickReading(std::string_view text) {
    engine::uitk::Button* button = ButtonReading(text);
    ASSERT_NE(button, nullptr) << text;
    Click(*button);
  }
  bool Shows(std::string_view text) {
    bool found = false;
    Panel().root().Visit([&](engine::uitk::Element& e) {
      auto* label = dynamic_cast<engine::uitk::Label*>(&e);
      if (!label || label->text() != text) return;
      for (engine::uitk::Element* at = label; at; at = at->parent())
        if (!at->displayed()) return;
      found = true;
    });
    return found;
  }
  void Key(engine::uitk::Key key) {
    Panel().KeyDown(key);
    test.Step();
  }
  std::vector<std::string> TextsOf(std::string_view styleClass) {
    std::vector<std::string> texts;
    for (auto* e : Panel().root().QueryClass(styleClass))
      if (auto* label = dynamic_cast<engine::uitk::Label*>(e)) texts.push_back(label->text());
    return texts;
  }

  static ParentChildProfile Child(std::string hex, std::string name, int avatar = 0) {
    return ParentChildProfile{.id = "profile_" + hex,
                              .name = std::move(name),
                              .age = 0,
                              .avatar = avatar,
                              .hasAge = false};
  }

  testing_support::TestRuntime test;
  engine::HeadlessBackend& backend;
  std::shared_ptr<MembershipParentSettingsBindings> bindings;
  engine::GameObject* area = nullptr;
  MembershipParentSettingsView* view = nullptr;
  MembershipParentSettingsSnapshot snapshot;
  std::vector<Action> actions;
  std::vector<std::pair<ParentChildProfile, bool>> saves;
};

}  // namespace parent_area_tests
