/*
 * Shows the settings page from a prepared snapshot and record, clicks elements by name and
 * compares the recorded actions. The view only reports an action and its argument; nothing here
 * carries it out.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "membership/collection/membership_collection_runtime.h"
#include "parent_view_fixture.h"

namespace parent_area_tests {
namespace {

TEST_F(ParentViewTest, SettingsPageShowsItsRowsAndSendsTheirActions) {
  bindings->Languages = {"English", "Français", "日本語"};
  snapshot.Language = "English";
  snapshot.SoundEnabled = true;
  snapshot.Selected = Child("0123456789abcdef0123456789abcdef", "Mia", 2);
  Show(ParentSettingsPage::Settings);
  // The test stops here if the page can't be saved as an image.
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_settings.png"));
  const struct {
    const char* element;
    // A switch sends the state it should change to. Sound is on in the snapshot, so its click
    // sends "off"; music sends "on".
    Action sent;
  } cases[] = {
      {"parent-sound", {"sound", "off"}},
      {"parent-music", {"music", "on"}},
      {"parent-action-parent", {"parent", ""}},
      {"parent-action-help", {"help", ""}},
      {"parent-footer-rate", {"rate", ""}},
      {"parent-footer-facebook", {"facebook", ""}},
      {"parent-footer-instagram", {"instagram", ""}},
      {"parent-close", {"close", ""}},
  };
  for (const auto& c : cases) {
    // Emptied for each case, so a click that sends nothing or sends twice is noticed.
    actions.clear();
    Click(c.element);
    EXPECT_EQ(actions, std::vector<Action>{c.sent}) << c.element;
  }
}

}  // namespace
}  // namespace parent_area_tests

namespace parent_area_tests {
namespace {

TEST_F(ParentViewTest, IncludedAppsOpenThisAppInAnyCaseAndGetTheOthers) {
  const auto& apps = MembershipCollectionRuntime::Current().apps;
  // One entry plays this app and another one a different app, so two are needed.
  ASSERT_GE(apps.size(), 2u);
  std::string own = apps[0].id;
  // toupper needs a value in the range of unsigned char, hence the parameter type.
  std::transform(own.begin(), own.end(), own.begin(),
                 [](unsigned char c) { return std::toupper(c); });
  bindings->AppId = own;
  Show(ParentSettingsPage::Settings);
  ASSERT_NE(Find("parent-app-" + apps[0].id), nullptr);
  EXPECT_TRUE(Shows(apps[0].name));
  auto* open = static_cast<engine::uitk::Button*>(Find("parent-store-" + apps[0].id));
  auto* get = static_cast<engine::uitk::Button*>(Find("parent-store-" + apps[1].id));
  EXPECT_EQ(open->text(), "Open");
  EXPECT_TRUE(open->HasClass("jx-store-open"));
  EXPECT_EQ(get->text(), "Get");
  Click(*open);
  Click(*get);
  // The actions carry the ids from the collection, not the upper-case form set as AppId.
  EXPECT_EQ(actions, (std::vector<Action>{{"open-app", apps[0].id}, {"get-app", apps[1].id}}));
}

}  // namespace
}  // namespace parent_area_tests
