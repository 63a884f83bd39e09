#include <gtest/gtest.h>

#include "parent_view_fixture.h"

namespace parent_area_tests {
namespace {

TEST_F(ParentViewTest, SettingsPageShowsItsRowsAndSendsTheirActions) {
  bindings->Languages = {"English", "Français", "日本語"};
  snapshot.Language = "English";
  snapshot.SoundEnabled = true;
  snapshot.Selected = Child("0123456789abcdef0123456789abcdef", "Mia", 2);
  Show(ParentSettingsPage::Settings);
  ASSERT_TRUE(backend.SaveScreenshot("/tmp/pv_settings.png"));
  const struct {
    const char* element;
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
    actions.clear();
    Click(c.element);
    EXPECT_EQ(actions, std::vector<Action>{c.sent}) << c.element;
  }
}

}  // namespace
}  // namespace parent_area_tests
