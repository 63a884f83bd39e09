#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "services/spoken_time/common_used.h"
#include "support/kanji_numerals.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

std::vector<std::string> FixedKeys() {
  std::vector<std::string> keys = {
      "app_name",
      "mobile_notif_text1",
      "mobile_notif_text2",
      "main_player_level",
      "common_gamelevel",
      "common_gamelevel_n",
      "setting_settings",
      "setting_help",
      "setting_choice_difficulty",
      "setting_choice_clockmode",
      "timegame_difficulty_beginner",
      "timegame_difficulty_easy",
      "timegame_difficulty_medium",
      "timegame_difficulty_hard",
      "timegame_difficulty_advanced",
      "timegame_clockmode_24hour",
      "timegame_clockmode_24hour_desc",
      "timegame_clockmode_12hourAMPM",
      "timegame_clockmode_12hour",
      "timegame_settime_question",
      "timegame_settime_question_p",
      "timegame_stoptime_question",
      "timegame_stoptime_question_p",
      "timegame_takequiz_pickanswer",
      "timegame_takequiz_pickanswer_p",
      "errorpanel_createprofile_mssg",
      "errorpanel_tryagain_mssg",
      "errorpanel_invalidinputparam_mssg",
      "SH1",
      "1_f",
      "2_f",
  };
  for (int i = 1; i <= 5; ++i) keys.push_back("tutorial_dialog" + std::to_string(i));
  for (int i = 1; i <= 9; ++i) keys.push_back("parentgate_" + std::to_string(i));
  for (int n = 0; n <= 60; ++n) keys.push_back(std::to_string(n));
  return keys;
}

// Texts only grown-ups read: the settings, the parent gate's instructions, the profile editor's
// messages. They may write numbers in kanji; every other Japanese text is read by children.
bool ForGrownUps(std::string_view key) {
  for (std::string_view prefix : {"setting_", "timegame_difficulty_", "timegame_clockmode_",
                                  "errorpanel_", "parentgate_title", "parentgate_instruction"}) {
    if (key.starts_with(prefix)) return true;
  }
  return false;
}

class TranslationTablesTest : public ::testing::Test {
 protected:
  testing_support::TestRuntime runtime_;
};

TEST_F(TranslationTablesTest, EveryLanguageLoadsEveryFixedKeyWithAText) {
  for (const LanguageOption& row : LanguageCatalog::All()) {
    SCOPED_TRACE(row.Code);
    engine::Prefs::SetInt("Language", row.Index);
    LanguageSetting::initJsonTranslationFile();
    for (const std::string& key : FixedKeys()) {
      EXPECT_FALSE(LanguageSetting::getTranslate(key).empty()) << key;
    }
  }
}

TEST_F(TranslationTablesTest, AllLanguagesHoldTheSameKeys) {
  std::set<std::string> english;
  for (const LanguageOption& row : LanguageCatalog::All()) {
    SCOPED_TRACE(row.Code);
    const auto table =
        engine::Resources::LoadJson("Language/" + row.Code + "/Translation/Translation");
    ASSERT_TRUE(table && table->is_object());
    std::set<std::string> keys;
    for (const auto& [key, value] : table->items()) {
      EXPECT_TRUE(value.is_string()) << key;
      keys.insert(key);
    }
    if (row.Index == 0) english = keys;
    EXPECT_EQ(keys, english);
  }
}

TEST_F(TranslationTablesTest, EveryLoadBringsTheLanguagesSpokenTimeRules) {
  const float quarterPastThree[] = {90.0f, 90.0f, 7.5f, 0.0f};
  for (const LanguageOption& row : LanguageCatalog::All()) {
    SCOPED_TRACE(row.Code);
    engine::Prefs::SetInt("Language", row.Index);
    testing_support::LogCapture log;
    LanguageSetting::initJsonTranslationFile();
    EXPECT_FALSE(log.Contains("File not found"));
    EXPECT_FALSE(CommonUsed::getAudioList(quarterPastThree, false, "_24Hour").caption.empty());
  }
}

TEST_F(TranslationTablesTest, JapaneseTextsForChildrenWriteNumbersInDigits) {
  const auto table = engine::Resources::LoadJson("Language/ja/Translation/Translation");
  ASSERT_TRUE(table && table->is_object());
  for (const auto& [key, value] : table->items()) {
    if (ForGrownUps(key)) continue;
    EXPECT_FALSE(testing_support::HasKanjiNumeral(value.get<std::string>()))
        << key << ": " << value.get<std::string>();
  }
}

TEST_F(TranslationTablesTest, LevelCaptionsOfEveryLanguage) {
  const char* expected[] = {"Level 3", "Niveau 3", "Stufe 3", "Nivel 3",
                            "レベル3", "第3级",    "第3級"};
  for (const LanguageOption& row : LanguageCatalog::All()) {
    engine::Prefs::SetInt("Language", row.Index);
    LanguageSetting::initJsonTranslationFile();
    EXPECT_EQ(LanguageSetting::LevelLabel(3), expected[row.Index]) << row.Code;
  }
}

}  // namespace
