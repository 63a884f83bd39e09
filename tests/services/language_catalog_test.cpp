#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "services/language/language_catalog.h"
#include "engine/platform/app_info.h"
#include "engine/platform/prefs.h"
#include "support/test_runtime.h"

namespace {

using engine::SystemLanguage;

class LanguageCatalogTest : public ::testing::Test {
 protected:
  testing_support::TestRuntime runtime_;
};

TEST_F(LanguageCatalogTest, RowsAreTheSevenLanguagesInOrder) {
  struct Row {
    const char* code;
    const char* audio;
    const char* display;
    bool wide;
    SystemLanguage system;
  };
  const Row expected[] = {
      {"en", "en", "English", false, SystemLanguage::English},
      {"fr", "fr", "Français", false, SystemLanguage::French},
      {"de", "de", "Deutsch", false, SystemLanguage::German},
      {"es", "es", "Español", false, SystemLanguage::Spanish},
      {"ja", "ja", "日本語", true, SystemLanguage::Japanese},
      {"zh-Hans", "zh-Hans", "简体中文", true, SystemLanguage::ChineseSimplified},
      {"zh-Hant", "zh-Hans", "繁體中文", true, SystemLanguage::ChineseTraditional},
  };
  const auto rows = LanguageCatalog::All();
  ASSERT_EQ(rows.size(), std::size(expected));
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(expected[i].code);
    EXPECT_EQ(rows[i].Index, static_cast<int>(i));
    EXPECT_EQ(rows[i].Code, expected[i].code);
    EXPECT_EQ(rows[i].AudioCode, expected[i].audio);
    EXPECT_EQ(rows[i].DisplayName, expected[i].display);
    EXPECT_TRUE(rows[i].Bundled);
    EXPECT_EQ(rows[i].WideFont, expected[i].wide);
    EXPECT_EQ(rows[i].SystemLanguage, expected[i].system);
  }
}

TEST_F(LanguageCatalogTest, ByIndexGivesRowZeroOutsideTheTable) {
  const std::pair<int, const char*> cases[] = {
      {0, "en"}, {4, "ja"},  {6, "zh-Hant"},  {7, "en"},
      {9, "en"}, {-1, "en"}, {INT_MIN, "en"}, {INT_MAX, "en"},
  };
  for (const auto& [index, code] : cases) {
    EXPECT_EQ(LanguageCatalog::ByIndex(index).Code, code) << index;
  }
}

TEST_F(LanguageCatalogTest, ByCodeMatchesExactlyElseRowZero) {
  const std::pair<const char*, int> cases[] = {
      {"en", 0},      {"es", 3}, {"zh-Hans", 5}, {"zh-Hant", 6}, {"ZH-HANT", 0},
      {"zh-hant", 0}, {"zh", 0}, {"ja ", 0},     {"", 0},        {"Deutsch", 0},
  };
  for (const auto& [code, index] : cases) {
    EXPECT_EQ(LanguageCatalog::ByCode(code).Index, index) << '"' << code << '"';
  }
}

TEST_F(LanguageCatalogTest, CurrentFollowsThePreferenceWithoutRewritingIt) {
  EXPECT_EQ(LanguageCatalog::Current().Code, "en");
  for (int stored : {9, -1}) {
    engine::Prefs::SetInt("Language", stored);
    EXPECT_EQ(LanguageCatalog::Current().Code, "en");
    EXPECT_EQ(engine::Prefs::GetInt("Language", 0), stored);
  }
  engine::Prefs::SetInt("Language", 6);
  EXPECT_EQ(LanguageCatalog::Current().Code, "zh-Hant");
  EXPECT_EQ(LanguageCatalog::Current().AudioCode, "zh-Hans");
}

TEST_F(LanguageCatalogTest, DeviceLanguageChoosesItsBundledRow) {
  const std::pair<const char*, int> cases[] = {
      {"en_GB.UTF-8", 0}, {"fr_CA", 1},       {"de_AT.UTF-8", 2},
      {"es_MX", 3},       {"ja_JP.UTF-8", 4}, {"zh_CN.UTF-8", 5},
      {"zh", 5},          {"zh_SG", 5},       {"zh-Hans", 5},
      {"zh_TW.UTF-8", 6}, {"zh_HK", 6},       {"zh-Hant", 6},
      {"zh-Hant-TW", 6},  {"ko_KR.UTF-8", 0}, {"ru_RU", 0},
      {"pt_BR", 0},       {"C", 0},           {"", 0},
  };
  for (const auto& [locale, index] : cases) {
    EXPECT_EQ(LanguageCatalog::BundledIndexFor(engine::AppInfo::LanguageFromLocale(locale)), index)
        << locale;
  }
}

TEST_F(LanguageCatalogTest, BundledIndexForReadsTheDeviceLanguage) {
  const std::pair<SystemLanguage, int> cases[] = {
      {SystemLanguage::Japanese, 4},
      {SystemLanguage::Korean, 0},
      {SystemLanguage::ChineseTraditional, 6},
      {SystemLanguage::ChineseSimplified, 5},
      {SystemLanguage::Unknown, 0},
      {SystemLanguage::Italian, 0},
  };
  for (const auto& [system, index] : cases) {
    engine::AppInfo::SetDeviceLanguageForTesting(system);
    EXPECT_EQ(LanguageCatalog::BundledIndexFor(engine::AppInfo::DeviceLanguage()), index);
  }
  engine::AppInfo::SetDeviceLanguageForTesting(std::nullopt);
}

TEST_F(LanguageCatalogTest, CardinalKeyUsesFeminineHoursOnlyWhereTheyExist) {
  struct Case {
    const char* code;
    int number;
    bool hour;
    const char* key;
  };
  const Case cases[] = {
      {"es", 1, true, "1_f"}, {"es", 1, false, "1"},   {"it", 1, true, "1_f"},
      {"pt", 1, true, "1_f"}, {"pt", 2, true, "2_f"},  {"pt", 2, false, "2"},
      {"es", 2, true, "2"},   {"fr", 2, true, "2"},    {"fr", 1, true, "1"},
      {"en", 0, true, "0"},   {"de", 59, false, "59"}, {"ES", 1, true, "1"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LanguageCatalog::CardinalKey(c.code, c.number, c.hour), c.key)
        << c.code << ' ' << c.number << ' ' << c.hour;
  }
}

TEST_F(LanguageCatalogTest, VoicePackLabelNamesTheVoiceCode) {
  EXPECT_EQ(LanguageCatalog::LabelFor("zh-Hans"), "voice-zh-Hans");
}

}  // namespace
