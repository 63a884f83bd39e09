#include <gtest/gtest.h>

#include <SDL.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "app/root/central_control.h"
#include "app/setting_scene/main_profile.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/canvas.h"
#include "engine/render/text.h"
#include "engine/render/text_raster.h"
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

// How many pixels of the text's last word, as the text draws it, are nowhere near the text's
// colour (a box or a plain glyph would be in it), and how many pixels the word's box holds.
struct LastWord {
  int foreign = 0;
  int area = 0;
};

LastWord DrawnLastWord(engine::Text& text) {
  const engine::TextLayout& layout = text.layout();
  std::shared_ptr<engine::Texture> drawn = engine::TextRaster::Render(layout, *text.font(), false);
  if (!drawn || layout.lines.empty() || layout.lines[0].pieces.empty()) return {};
  const engine::LaidOutPiece& word = layout.lines[0].pieces.back();
  const SDL_Surface* pixels = drawn->surface();
  const int ink[3] = {int(word.color.r * 255), int(word.color.g * 255), int(word.color.b * 255)};
  LastWord found;
  const int left = static_cast<int>(word.x - layout.inkBox.x);
  found.area = static_cast<int>(word.width) * pixels->h;
  for (int y = 0; y < pixels->h; ++y)
    for (int x = std::max(0, left); x < std::min(pixels->w, left + static_cast<int>(word.width)); ++x) {
      const auto* p = static_cast<const std::uint8_t*>(pixels->pixels) + y * pixels->pitch + 4 * x;
      bool far = std::abs(p[0] - ink[0]) > 60 || std::abs(p[1] - ink[1]) > 60 || std::abs(p[2] - ink[2]) > 60;
      if (p[3] > 128 && far) ++found.foreign;
    }
  return found;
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

class EmojiNameTest : public ChildNamesTest, public ::testing::WithParamInterface<const char*> {};

TEST_P(EmojiNameTest, IsDrawnInTheEmojisOwnColoursOnTheBadgeAndTheCard) {
  Open(GetParam());
  LastWord badge = DrawnLastWord(BadgeName());
  EXPECT_GT(badge.foreign, badge.area / 8);
  EXPECT_TRUE(BadgeName().layout().fits);
  run.OpenSettings();
  run.screen().OpenProfileTab();
  run.lobby.test.Step();
  engine::GameObject& card = *run.screen().profileParent->GetChild(MainProfile::kFirstCardPosition + 1);
  LastWord onCard = DrawnLastWord(*card.GetComponent<MainProfile>()->profileText[0]);
  EXPECT_GT(onCard.foreign, onCard.area / 8);
}

INSTANTIATE_TEST_SUITE_P(Names, EmojiNameTest, ::testing::Values("Mia 🦄", "さくら 🌸"));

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
