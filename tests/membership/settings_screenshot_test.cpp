#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/game_object.h"
#include "engine/platform/resources.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/uitk/panel.h"
#include "engine/uitk/scroll_view.h"
#include "membership/accounts/membership_text.h"
#include "settings_sample.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

struct Shot {
  int width, height;
  const char* language;
};

class SettingsScreenshot : public ::testing::TestWithParam<Shot> {};

// Where the pictures go: a temp folder, or HORLUNE_SHOTS to keep them for a look.
std::filesystem::path ShotFolder(const testing_support::TempFolder& temp) {
  const char* keep = std::getenv("HORLUNE_SHOTS");
  return keep ? std::filesystem::path(keep) : temp.path();
}

TEST_P(SettingsScreenshot, FitsTheScreenAndDrawsItsCards) {
  const Shot& shot = GetParam();
  testing_support::TestRuntime test;
  testing_support::TempFolder temp;
  testing_support::WriteFile(temp.path() / "PellmoorStrings/Fonts/Pellmoor-ja.json",
                             R"({"family":"Noto Sans CJK JP"})");
  testing_support::WriteFile(
      temp.path() / "PellmoorStrings/ja.json",
      R"({"keys":["Settings","Make it feel right","Sound effects","Music","Language","On","Off",
      "Your parent account","Sign in to your existing parent account.","Email address","Password",
      "Sign in  →","Forgot password?","Help","We’re happy to help you and your family.",
      "Contact support","Privacy Policy"],
      "values":["せってい","ここちよく","こうかおん","おんがく","ことば","オン","オフ",
      "保護者アカウント","お持ちの保護者アカウントにサインインしてください。","メールアドレス","パスワード",
      "サインイン  →","パスワードをお忘れですか？","ヘルプ","ご家族みなさまのお役に立ちます。",
      "サポートに連絡","プライバシーポリシー"]})");
  engine::Resources::SetRoot(temp.path());
  auto& backend = engine::HeadlessBackend::Install(test.runtime(), {shot.width, shot.height});
  MembershipText::SetLanguage(shot.language);
  auto* panel = engine::GameObject::Create("Settings")->AddComponent<engine::uitk::Panel>();
  panel->SetScaleWithScreenSize({1080, 1920}, 0.5f);
  panel->SetSortingOrder(30000);
  settings_sample::Build(*panel);
  test.Step();

  std::filesystem::path file = ShotFolder(temp) / (std::string("settings_") + shot.language + "_" +
                                                   std::to_string(shot.width) + "x" +
                                                   std::to_string(shot.height) + ".png");
  ASSERT_TRUE(backend.SaveScreenshot(file));
  SDL_Surface* image = IMG_Load(file.c_str());
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->w, shot.width);
  SDL_FreeSurface(image);

  // Every card lies inside the screen's width, and the title bar at the top.
  engine::Vec2 size = panel->size();
  for (engine::uitk::Element* card : panel->root().QueryClass("card")) {
    engine::uitk::Box box = card->worldBox();
    EXPECT_GE(box.x, 0);
    EXPECT_LE(box.x + box.width, size.x + 0.01f);
  }
  EXPECT_LT(panel->root().Q("bar")->worldBox().y, 40);
  auto* body = panel->root().Q<engine::uitk::ScrollView>("body");
  EXPECT_LE(body->worldBox().y + body->worldBox().height, size.y + 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Sizes, SettingsScreenshot,
                         ::testing::Values(Shot{1080, 2340, "en"}, Shot{2340, 1080, "en"},
                                           Shot{1600, 900, "en"}, Shot{1080, 2340, "ja"},
                                           Shot{2340, 1080, "ja"}, Shot{1600, 900, "ja"}));

}  // namespace
