#include <gtest/gtest.h>

#include <string>

#include "app/setting_scene/language_setting_rows.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "settings_run.h"

namespace {

using settings_testing::SettingsRun;

engine::GameObject& Rows() {
  return *engine::GameObject::Find("SettingControl")
              ->GetComponent<LanguageSettingRows>()
              ->settingLanguage;
}

LanguageSettingRows& Component() {
  return *engine::GameObject::Find("SettingControl")->GetComponent<LanguageSettingRows>();
}

// A text as read, without the marks where a CJK line may break.
std::string Plain(std::string text) {
  const std::string mark(LanguageFonts::Break);
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark))
    text.erase(at, mark.size());
  return text;
}

std::string Label(int row) {
  return Plain(Rows().GetChild(row)->GetComponentInChildren<engine::Text>(true)->text());
}

TEST(SettingsLanguageRowsTest, FourAuthoredRowsBecomeSevenOnEveryVisit) {
  SettingsRun run;
  run.Boot();
  for (int visit = 0; visit < 2; ++visit) {
    ASSERT_EQ(Rows().childCount(), 7) << visit;
    const char* names[] = {"ja", "zh-Hans", "zh-Hant"};
    const char* labels[] = {"日本語", "简体中文", "繁體中文"};
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(Rows().GetChild(4 + i)->name(), names[i]);
      EXPECT_EQ(Label(4 + i), labels[i]);
    }
    EXPECT_EQ(Label(1), "Français");
    EXPECT_EQ(Rows().GetChild(4)->GetComponentInChildren<engine::Text>(true)->font(),
              LanguageFonts::NameFont());
    run.screen().BackButton();
    run.lobby.test.Step();
    run.OpenSettings();
  }
}

TEST(SettingsLanguageRowsTest, AMadeRowSelectsItsOwnLanguageAtOnce) {
  SettingsRun run;
  run.Boot();
  run.screen().OpenLanguageTab();
  run.lobby.test.Step();
  run.lobby.Tap(*Rows().GetChild(5));
  run.lobby.test.Step();
  EXPECT_EQ(engine::Prefs::GetInt(LanguageCatalog::kLanguagePref), 5);
  EXPECT_EQ(LanguageCatalog::Current().Code, "zh-Hans");
  EXPECT_EQ(Plain(Component().settingLanguageTxt->text()), "简体中文");
  // The screen itself follows at once.
  engine::Text* music = run.screen()
                            .controlPanels->GetChild(0)
                            ->FindChild("MusicRow/setting_music")
                            ->GetComponent<engine::Text>();
  EXPECT_EQ(Plain(music->text()), "音乐");
  for (int row = 0; row < 7; ++row) {
    const auto& sprite = Rows().GetChild(row)->GetComponent<engine::Image>()->sprite();
    EXPECT_EQ(sprite == Component().selectedPanelSprite, row == 5) << row;
  }
  // An authored row answers by its position too.
  run.lobby.Tap(*Rows().GetChild(2));
  run.lobby.test.Step();
  EXPECT_EQ(LanguageCatalog::Current().Code, "de");
}

TEST(SettingsLanguageRowsTest, AStoredLanguageOutsideTheTableShowsEnglishAndHighlightsNoRow) {
  SettingsRun run;
  run.lobby.Boot();
  engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, 9);
  run.OpenSettings();
  EXPECT_EQ(Component().settingLanguageTxt->text(), "English");
  for (int row = 0; row < 7; ++row)
    EXPECT_EQ(Rows().GetChild(row)->GetComponent<engine::Image>()->sprite(),
              Component().defaultPanelSprite)
        << row;
}

TEST(LanguageSettingRowsTest, PercentagesRoundHalvesToEven) {
  struct Case {
    float fraction;
    const char* shown;
  };
  for (const Case& c : {Case{0.0f, "0%"}, Case{0.125f, "12%"}, Case{0.375f, "38%"},
                        Case{0.5f, "50%"}, Case{0.999f, "100%"}, Case{1.0f, "100%"}}) {
    EXPECT_EQ(LanguageSettingRows::Percent(c.fraction), c.shown) << c.fraction;
  }
}

TEST(LanguageSettingRowsTest, StatusWordsFollowTheInterfaceLanguage) {
  EXPECT_EQ(LanguageSettingRows::DownloadWord("de"), "Laden");
  EXPECT_EQ(LanguageSettingRows::RetryWord("de"), "Nochmal");
  EXPECT_EQ(LanguageSettingRows::DownloadWord("ja"), "ダウンロード");
  EXPECT_EQ(LanguageSettingRows::RetryWord("zh-Hant"), "重試");
  EXPECT_EQ(LanguageSettingRows::DownloadWord("ru"), "Download");
  EXPECT_EQ(LanguageSettingRows::RetryWord(""), "Retry");
}

TEST(LanguageSettingRowsTest, ARowWithoutItsVoiceShowsTheDownloadWordUntilThePackIsReady) {
  testing_support::TestRuntime runtime;
  LanguageOption row;
  row.DisplayName = "Русский";
  row.AudioCode = "ru";
  row.Bundled = false;
  EXPECT_EQ(LanguageSettingRows::RowLabel(row, ""), "Русский  \u00B7  Download");
  EXPECT_EQ(LanguageSettingRows::RowLabel(row, "38%"), "Русский  \u00B7  38%");
  engine::Prefs::SetInt("VoicePackReady.ru", 1);
  EXPECT_EQ(LanguageSettingRows::RowLabel(row, ""), "Русский");
  row.Bundled = true;
  EXPECT_EQ(LanguageSettingRows::RowLabel(row, "38%"), "Русский");
}

}  // namespace
