#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>
#include <string>

#include "services/language/language_setting.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "membership/accounts/membership_text.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::LogLevel;

class LanguageSettingTest : public ::testing::Test {
 protected:
  void SetUp() override { engine::Resources::SetRoot(resources_.path()); }

  void WriteTable(const std::string& code, const std::string& json) {
    testing_support::WriteFile(
        resources_.path() / "Language" / code / "Translation" / "Translation.json", json);
  }

  void LoadLanguage(int index) {
    engine::Prefs::SetInt("Language", index);
    LanguageSetting::initJsonTranslationFile();
  }

  testing_support::TestRuntime runtime_;
  testing_support::TempFolder resources_;
};

TEST_F(LanguageSettingTest, EveryKeyReadsEmptyBeforeTheFirstLoad) {
  EXPECT_EQ(LanguageSetting::typeCode(), nullptr);
  EXPECT_EQ(LanguageSetting::getTranslate("app_name"), "");
}

TEST_F(LanguageSettingTest, LoadsTheCurrentLanguagesTableWholly) {
  WriteTable("en", R"({"app_name":"Clock Fun","main_play":"Play"})");
  WriteTable("zh-Hant", R"({"app_name":"時鐘樂園"})");
  LoadLanguage(0);
  EXPECT_EQ(LanguageSetting::getTranslate("main_play"), "Play");
  LoadLanguage(6);
  EXPECT_EQ(LanguageSetting::getTranslate("app_name"), "時鐘樂園");
  EXPECT_EQ(LanguageSetting::getTranslate("main_play"), "") << "the old table must be gone";
  EXPECT_EQ(LanguageSetting::getTranslate("missing"), "");
}

TEST_F(LanguageSettingTest, ATableHeldByAReaderSurvivesTheNextLoad) {
  WriteTable("en", R"({"k":"old"})");
  WriteTable("fr", R"({"k":"nouveau"})");
  LoadLanguage(0);
  const auto held = LanguageSetting::typeCode();
  LoadLanguage(1);
  EXPECT_EQ(held->at("k"), "old");
  EXPECT_EQ(LanguageSetting::getTranslate("k"), "nouveau");
}

TEST_F(LanguageSettingTest, ValuesThatAreNotTextAreReadAsTheirText) {
  WriteTable("en", R"({"n":5,"b":true})");
  LoadLanguage(0);
  EXPECT_EQ(LanguageSetting::getTranslate("n"), "5");
  EXPECT_EQ(LanguageSetting::getTranslate("b"), "true");
}

TEST_F(LanguageSettingTest, AnUnusableTableLeavesTheTableEmptyAndLogsOnce) {
  const std::pair<const char*, const char*> cases[] = {
      {"missing", nullptr},
      {"not json", R"({"a":"x",)"},
      {"not an object", R"(["a"])"},
      {"repeated key", R"({"a":"x","a":"y"})"},
  };
  for (const auto& [name, json] : cases) {
    SCOPED_TRACE(name);
    WriteTable("en", R"({"a":"loaded"})");
    LoadLanguage(0);
    ASSERT_EQ(LanguageSetting::getTranslate("a"), "loaded");
    std::filesystem::remove_all(resources_.path() / "Language" / "de");
    if (json) WriteTable("de", json);

    testing_support::LogCapture log;
    LoadLanguage(2);
    ASSERT_NE(LanguageSetting::typeCode(), nullptr);
    EXPECT_TRUE(LanguageSetting::typeCode()->empty());
    EXPECT_EQ(LanguageSetting::getTranslate("a"), "");
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, LogLevel::Info);
    EXPECT_TRUE(log.lines()[0].text.ends_with(": File not found")) << log.lines()[0].text;
  }
}

TEST_F(LanguageSettingTest, AFailingMembershipTextIsLoggedAndTheLoadGoesOn) {
  WriteTable("fr", R"({"a":"loaded"})");
  engine::Connection failing =
      MembershipText::Changed().ConnectScoped([] { throw std::runtime_error("a screen failed"); });
  testing_support::LogCapture log;
  LoadLanguage(1);
  EXPECT_TRUE(log.Contains(LogLevel::Warning, "[Language] membership text: "));
  EXPECT_EQ(LanguageSetting::getTranslate("a"), "loaded");
}

TEST_F(LanguageSettingTest, MissingSpokenTimeRulesLeaveTheNewTableInPlace) {
  WriteTable("en", R"({"a":"loaded"})");
  testing_support::LogCapture log;
  LoadLanguage(0);
  EXPECT_EQ(LanguageSetting::getTranslate("a"), "loaded");
  ASSERT_EQ(log.Count(LogLevel::Info), 1);
  EXPECT_TRUE(log.lines().back().text.ends_with(": File not found"));
}

TEST_F(LanguageSettingTest, LevelLabelPrefersTheNumberedCaption) {
  const std::pair<const char*, const char*> cases[] = {
      {R"({"common_gamelevel_n":"Level {0}","common_gamelevel":"Stage"})", "Level 3"},
      {R"({"common_gamelevel_n":"第{0}关"})", "第3关"},
      {R"({"common_gamelevel_n":"{0}/{0}"})", "3/3"},
      {R"({"common_gamelevel_n":"","common_gamelevel":"Niveau"})", "Niveau 3"},
      {R"({"common_gamelevel":"Stufe"})", "Stufe 3"},
      {R"({})", " 3"},
  };
  for (const auto& [json, label] : cases) {
    WriteTable("en", json);
    LoadLanguage(0);
    EXPECT_EQ(LanguageSetting::LevelLabel(3), label) << json;
  }
}

TEST_F(LanguageSettingTest, LabelSeparatorIsFullWidthForJapaneseAndChinese) {
  const char* expected[] = {" : ", " : ", " : ", " : ", "\uFF1A", "\uFF1A", "\uFF1A"};
  for (int index = 0; index < 7; ++index) {
    engine::Prefs::SetInt("Language", index);
    EXPECT_EQ(LanguageSetting::LabelSeparator(), expected[index]) << index;
  }
}

}  // namespace
