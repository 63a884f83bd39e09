// The parent area's pages, sheets, menus and forms in three languages at three window shapes:
//   parent_area_tests --gtest_also_run_disabled_tests --gtest_filter='*ParentAreaScreenshots*'
// The pictures go to /tmp/parent_<what>_<language>_<W>x<H>.png.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/prefs.h"
#include "membership/accounts/membership_text.h"
#include "parent_area/zov_parent_options.h"
#include "parent_view_fixture.h"
#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"

namespace parent_area_tests {
namespace {

// One window size in pixels and the language code to show in it. All three values go into the
// picture's file name, so no parameter set overwrites another's pictures.
struct Shape {
  int width, height;
  const char* language;
};

class ParentAreaScreenshots : public ::testing::TestWithParam<Shape> {};

// One view is led through all the pages in a fixed order, and each step starts from the state the
// one before it left behind. The DISABLED_ prefix keeps the test out of ordinary runs.
TEST_P(ParentAreaScreenshots, DISABLED_EveryPageSheetMenuAndForm) {
  const Shape& shape = GetParam();
  testing_support::TestRuntime test;
  auto& backend = engine::HeadlessBackend::Install(test.runtime(), {shape.width, shape.height});
  // The preference is stored before the translation file is initialised and before the options and
  // the view are made, so that their texts can come out in this shape's language. MembershipText
  // keeps a language of its own and is told separately, by code instead of index.
  engine::Prefs::SetInt(LanguageCatalog::kLanguagePref,
                        LanguageCatalog::ByCode(shape.language).Index);
  LanguageSetting::initJsonTranslationFile();
  MembershipText::SetLanguage(shape.language);
  ZovParentOptions options;
  auto bindings = ValidBindings();
  bindings->Languages = ZovParentOptions::Languages();
  bindings->Choices = {options.difficulty(), options.clockMode()};
  bindings->MusicEnabled = [] { return true; };
  bindings->SetMusicEnabled = [](bool) {};
  auto* area = engine::GameObject::Create("Area");
  auto* view = MembershipParentSettingsView::Create(*area, bindings);
  // The clicks below need a receiver, but nothing has to answer them: the test presents each page
  // itself.
  view->ActionRequested = [](const std::string&, const std::string&) {};

  MembershipParentSettingsSnapshot s;
  s.SignedIn = true;
  s.ProfilesLoaded = true;
  s.SoundEnabled = true;
  s.MusicEnabled = true;
  // Zero-based picks in the order of bindings->Choices: the second difficulty and the third clock
  // mode.
  s.Choices = {1, 2};
  s.Language = ZovParentOptions::CurrentLanguage();
  s.Email = "parent@example.com";
  s.Verification = MembershipEmailVerification::Unverified;
  s.CanResend = true;
  // An emoji, a long hyphenated name and kana, to show missing glyphs and names that do not fit.
  const char* names[] = {"Mia 🦄", "Léonard-Alexandre", "ゆうと🌸"};
  for (int i = 0; i < 3; ++i) {
    // 32 hex digits and the terminating zero.
    char hex[33];
    std::snprintf(hex, sizeof hex, "%032x", i + 1);
    s.Profiles.push_back({.id = std::string("profile_") + hex,
                          .name = names[i],
                          .age = 5 + i,
                          .avatar = i * 2,
                          .hasAge = true});
  }
  s.Selected = s.Profiles[1];

  // Frames are stepped first so that the picture and the boxes show the finished layout. The check
  // compares the left and right edges of the cards, with half a unit allowed for rounding.
  auto shot = [&](const std::string& what) {
    test.Step(3);
    std::string file = "/tmp/parent_" + what + "_" + shape.language + "_" +
                       std::to_string(shape.width) + "x" + std::to_string(shape.height) + ".png";
    EXPECT_TRUE(backend.SaveScreenshot(file)) << file;
    // Nothing of the page lies outside the window.
    engine::Vec2 size = view->panel()->size();
    for (auto* card : view->panel()->root().QueryClass("jx-card")) {
      engine::uitk::Box box = card->worldBox();
      EXPECT_GE(box.x, -0.5f) << what;
      EXPECT_LE(box.x + box.width, size.x + 0.5f) << what;
    }
  };
  // The refresh brings the layout up to date before the box is read, as the press goes to the
  // box's centre. ASSERT_NE returns from this lambda only, so after a missing element the test has
  // failed but still takes the remaining pictures.
  auto click = [&](const char* name) {
    view->panel()->Refresh();
    auto* element = view->panel()->root().Q(name);
    ASSERT_NE(element, nullptr) << name;
    auto box = element->worldBox();
    view->panel()->PointerDown({box.x + box.width / 2, box.y + box.height / 2});
    view->panel()->PointerUp({box.x + box.width / 2, box.y + box.height / 2});
  };

  view->Present(s, ParentSettingsPage::Settings);
  shot("settings");
  click("parent-language");
  shot("language_sheet");
  view->Present(s, ParentSettingsPage::Settings);
  click("parent-choice-0");
  shot("choice_sheet");
  // Both game rows carry descriptions and open sheets; the compact menu is seen on the language
  // drop-down a host may anchor under a button.
  view->Present(s, ParentSettingsPage::Settings);
  // The settings page has just been presented again, so it is laid out first: the drop-down takes
  // its place from the anchor's box.
  test.Step();
  view->panel()->Refresh();
  // The view hands out its choosers as const, and opening the drop-down changes them, hence the
  // cast.
  const_cast<ParentChoosers&>(view->choosers())
      .ShowLanguageDropdown(*view->panel()->root().Q("parent-language"));
  shot("option_menu");
  view->Present(s, ParentSettingsPage::Profiles);
  shot("profiles");
  view->Present(s, ParentSettingsPage::ParentAccount);
  shot("account");
  view->Confirm({.title = "Delete parent account?",
                 .text = "This permanently deletes your parent account.",
                 .action = "confirm-delete-parent",
                 .argument = "",
                 .typedWord = "DELETE"});
  shot("confirmation");
  view->Present(s, ParentSettingsPage::Help);
  shot("help");
  view->PresentProfile(s, std::nullopt, ProfileFormPage::First);
  shot("first_profile");
  view->PresentProfile(s, s.Profiles[2], ProfileFormPage::Edit);
  view->SetMessage("Enter an age from 0 to 18, or leave it blank.");
  shot("edit_profile");
  // Left at its defaults, with no profile and no sign-in filled in, to picture the form before any
  // data has arrived.
  MembershipParentSettingsSnapshot loading;
  view->Present(loading, ParentSettingsPage::FirstProfile);
  shot("first_profile_loading");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ParentAreaScreenshots,
                         ::testing::Values(Shape{1600, 900, "en"}, Shape{1000, 1000, "en"},
                                           Shape{2400, 1000, "en"}, Shape{1600, 900, "fr"},
                                           Shape{1000, 1000, "fr"}, Shape{2400, 1000, "fr"},
                                           Shape{1600, 900, "ja"}, Shape{1000, 1000, "ja"},
                                           Shape{2400, 1000, "ja"}));

}  // namespace
}  // namespace parent_area_tests
