#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/root/central_control.h"
#include "app/setting_scene/main_profile.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/canvas.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "settings_run.h"

namespace {

const std::string kLongName(16, 'W');

struct ScreenBox {
  float left, right;
};

// Where the text's glyphs stand across the screen.
ScreenBox InkOf(engine::Text& text) {
  engine::Vec3 corners[4];
  text.transform().GetWorldCorners(corners);
  engine::Canvas* canvas = text.gameObject().GetComponentInParent<engine::Canvas>()->rootCanvas();
  const float left = canvas->WorldToScreen(corners[0]).x;
  const engine::TextLayout& layout = text.layout();
  return {left + layout.inkBox.x, left + layout.inkBox.x + layout.inkBox.width};
}

ScreenBox BoxOf(const engine::GameObject& object) {
  engine::Vec3 corners[4];
  object.transform().GetWorldCorners(corners);
  engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>()->rootCanvas();
  return {canvas->WorldToScreen(corners[0]).x, canvas->WorldToScreen(corners[2]).x};
}

bool DrawsEveryCharacter(engine::Text& text, std::u32string characters) {
  return text.font() && std::all_of(characters.begin(), characters.end(),
                                    [&](char32_t c) { return text.font()->HasGlyph(c); });
}

class ChildNamesTest : public ::testing::Test {
 protected:
  void Open(const std::string& name) {
    run.lobby.MakeRoot();
    GameUserManager::User()->profileCreation(name, "6", "Avatar_03");
    GameUserManager::SetProfileID(1);
    run.lobby.OpenLobby();
    run.lobby.test.Step();
  }
  engine::Text& BadgeName() { return *CentralControl::Instance()->playerName; }

  settings_testing::SettingsRun run;
};

TEST_F(ChildNamesTest, AJapaneseNameOnTheBadgeIsDrawnInAFontThatHoldsItInEveryLanguage) {
  Open("さくら");
  for (const char* code : {"en", "ja", "fr", "en"}) {
    SCOPED_TRACE(code);
    engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, LanguageCatalog::ByCode(code).Index);
    LanguageSetting::initJsonTranslationFile();
    LanguageFonts::ApplyScene();
    CentralControl::Instance()->UpdatePlayerProfile();
    run.lobby.test.Step();
    EXPECT_EQ(BadgeName().text(), "さくら");
    EXPECT_TRUE(DrawsEveryCharacter(BadgeName(), U"さくらW"));
  }
}

TEST_F(ChildNamesTest, ALongNameStaysOnItsBadgeClearOfTheRewardTimer) {
  Open(kLongName);
  const ScreenBox ink = InkOf(BadgeName());
  EXPECT_LE(ink.right, BoxOf(run.lobby.Find("CentralControl/TimerRewardButton")).left);
  EXPECT_LE(ink.right, BoxOf(*CentralControl::Instance()->playerUI).right);
  EXPECT_TRUE(BadgeName().layout().fits);
}

TEST_F(ChildNamesTest, ALongNameOnItsCardStaysClearOfTheEditButtonAndEndsInAnEllipsis) {
  Open(kLongName);
  run.OpenSettings();
  MainSettings& screen = run.screen();
  screen.OpenProfileTab();
  run.lobby.test.Step();
  engine::GameObject& card = *screen.profileParent->GetChild(MainProfile::kFirstCardPosition + 1);
  engine::Text& name = *card.GetComponent<MainProfile>()->profileText[0];
  EXPECT_TRUE(name.layout().fits);
  EXPECT_LE(InkOf(name).right, BoxOf(*card.FindChild("Selected/EditButton")).left);
  const std::string shown = name.text();
  EXPECT_TRUE(shown.ends_with("\u2026")) << shown;
  EXPECT_EQ(GameUserManager::User()->getPlayerName(1).value_or(""), kLongName)
      << "only the drawing is cut";
}

}  // namespace
