#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/process_state.h"
#include "engine/platform/resources.h"
#include "engine/render/fonts.h"
#include "engine/uitk/element.h"
#include "membership/accounts/membership_platform.h"
#include "membership/accounts/membership_text.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"

namespace {

using testing_support::WriteFile;

class MembershipTextTest : public ::testing::Test {
 protected:
  MembershipTextTest() {
    engine::ProcessState::ResetAll();
    WriteFile(temp.path() / "PellmoorStrings/de.json",
              R"({"keys":["Sign in","Sign out","Hello {0}"],"values":["Anmelden","","Hallo {0"]})");
    WriteFile(temp.path() / "PellmoorStrings/ja.json",
              R"({"keys":["Sign in","Welcome, {0} {1}","Sign in"],"values":["ろぐいん","ようこそ {0} {1}","ログイン"]})");
    WriteFile(temp.path() / "PellmoorStrings/es.json", R"({"keys":["Sign in"]})");
    engine::Resources::SetRoot(temp.path());
    changed_ = MembershipText::Changed().ConnectScoped([this] { ++changes; });
  }
  ~MembershipTextTest() override { engine::ProcessState::ResetAll(); }

  testing_support::TempFolder temp;
  int changes = 0;
  engine::Connection changed_;
};

TEST_F(MembershipTextTest, NormalisesCodesLocalesAndOwnNames) {
  struct Case {
    const char* given;
    const char* code;
  } cases[] = {
      {"de", "de"},           {"Deutsch", "de"},        {"de-AT", "de"},         {"Français", "fr"},
      {"fr_FR", "fr"},        {"  fr  ", "fr"},         {"fr-CA", "fr"},         {"Español", "es"},
      {"ES", "es"},           {"日本語", "ja"},         {"ja", "ja"},            {"简体中文", "zh-Hans"},
      {"中文", "zh-Hans"},    {"zh-Hans", "zh-Hans"},   {"zh_CN", "zh-Hans"},    {"zh", "zh-Hans"},
      {"繁體中文", "zh-Hant"}, {"zh-Hant", "zh-Hant"},   {"zh-TW", "zh-Hant"},    {"zh_HK", "zh-Hant"},
      {"zh-Hant-CN", "zh-Hant"}, {"zh_mo", "zh-Hant"},  {"English", "en"},       {"pt-BR", "en"},
      {"Chinese", "en"},      {"", "en"},               {"   ", "en"},           {"francais", "fr"},
      {"deutsch", "de"},      {"e", "en"},
  };
  for (const Case& c : cases) EXPECT_EQ(MembershipText::Normalize(c.given), c.code) << c.given;
}

TEST_F(MembershipTextTest, TranslatesFromTheTableElseKeepsTheEnglish) {
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");
  MembershipText::SetLanguage("Deutsch");
  EXPECT_EQ(MembershipText::T("Sign in"), "Anmelden");
  EXPECT_EQ(MembershipText::T("Sign out"), "Sign out");  // an empty translation shows English
  EXPECT_EQ(MembershipText::T("Help"), "Help");
  EXPECT_EQ(MembershipText::T(""), "");
  MembershipText::SetLanguage("ja");
  EXPECT_EQ(MembershipText::T("Sign in"), "ログイン");  // a later duplicate key wins
  MembershipText::SetLanguage("es");
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");  // no values array: an empty table
  MembershipText::SetLanguage("en");
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");
}

TEST_F(MembershipTextTest, RaisesChangedOnlyWhenTheLanguageChanges) {
  MembershipText::SetLanguage("en");
  EXPECT_EQ(changes, 0);
  MembershipText::SetLanguage("ja");
  MembershipText::SetLanguage("日本語");
  EXPECT_EQ(changes, 1);
  MembershipText::SetLanguage("English");
  EXPECT_EQ(changes, 2);
  // Missing French: English texts, one notice, and the empty table counts as loaded.
  MembershipText::SetLanguage("fr");
  MembershipText::SetLanguage("fr");
  EXPECT_EQ(changes, 3);
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");
}

TEST_F(MembershipTextTest, AMalformedTableShowsEnglishWithAWarning) {
  WriteFile(temp.path() / "PellmoorStrings/fr.json", R"(["not a table"])");
  testing_support::LogCapture log;
  MembershipText::SetLanguage("fr");
  EXPECT_EQ(MembershipText::Language(), "fr");
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(log.Count(engine::LogLevel::Warning), 1);
}

TEST_F(MembershipTextTest, AFailingHandlerReachesTheCaller) {
  engine::Connection failing =
      MembershipText::Changed().ConnectScoped([] { throw std::runtime_error("handler failed"); });
  EXPECT_THROW(MembershipText::SetLanguage("de"), std::runtime_error);
  EXPECT_EQ(MembershipText::T("Sign in"), "Anmelden");
  engine::ProcessState::ResetAll();
  EXPECT_TRUE(MembershipText::Changed().empty());
  EXPECT_EQ(MembershipText::Language(), "en");
}

TEST_F(MembershipTextTest, FormatsJoinsCjkAndFallsBackToTheEnglishPattern) {
  EXPECT_EQ(MembershipText::F("Hello {0}", {"Ana"}), "Hello Ana");
  MembershipText::SetLanguage("de");
  EXPECT_EQ(MembershipText::F("Hello {0}", {"Ana"}), "Hello Ana");  // "Hallo {0" is malformed
  EXPECT_THROW(MembershipText::F("Hello {1}", {"Ana"}), std::invalid_argument);
  MembershipText::SetLanguage("ja");
  // The space an argument brought in between two kana goes too.
  EXPECT_EQ(MembershipText::F("Welcome, {0} {1}", {"はな", "こ"}), "ようこそはなこ");
  EXPECT_EQ(MembershipText::F("Welcome, {0} {1}", {"Ana", "こ"}), "ようこそ Ana こ");
  // T never joins.
  EXPECT_EQ(MembershipText::T("Welcome, {0} {1}"), "ようこそ {0} {1}");
}

TEST(MembershipTextJoin, RemovesOnlySingleSpacesBetweenWideCharacters) {
  const std::pair<const char*, const char*> cases[] = {
      {"あ い", "あい"},         {"漢 字 です", "漢字です"}, {"あ  い", "あ  い"},
      {"3 時", "3 時"},          {"A 字", "A 字"},           {" あ", " あ"},
      {"あ ", "あ "},            {"豈 い", "豈い"},           {"ア\u3000 イ", "ア\u3000 イ"},
      {"no spaces", "no spaces"},
  };
  for (const auto& [given, joined] : cases) EXPECT_EQ(MembershipText::JoinCjk(given), joined) << given;
}

TEST_F(MembershipTextTest, OnAndroidTheRewordedTextIsTheKey) {
  WriteFile(temp.path() / "PellmoorStrings/android-wording.json",
            R"({"keys":["Sign in"],"values":["Log in"]})");
  WriteFile(temp.path() / "PellmoorStrings/fr.json",
            R"({"keys":["Sign in","Log in"],"values":["Se connecter","Ouvrir une session"]})");
  membership_platform::SetOnAndroidForTesting(true);
  EXPECT_EQ(MembershipText::T("Sign in"), "Log in");
  MembershipText::SetLanguage("fr");
  EXPECT_EQ(MembershipText::T("Sign in"), "Ouvrir une session");
  membership_platform::SetOnAndroidForTesting(false);
  EXPECT_EQ(MembershipText::T("Sign in"), "Se connecter");
}

TEST_F(MembershipTextTest, FontsFollowTheLanguageAndWeightWithFallbacks) {
  WriteFile(temp.path() / "PellmoorStrings/Fonts/Pellmoor-zh-Hant.json", R"({"family":"Noto Sans CJK TC"})");
  WriteFile(temp.path() / "PellmoorStrings/Fonts/Pellmoor-ja-Heavy.json", R"({"family":"Noto Sans CJK JP"})");
  auto nunitoBold = engine::Fonts::Get("PellmoorAccount/Nunito-Bold");
  auto nunitoBlack = engine::Fonts::Get("PellmoorAccount/Nunito-Black");
  if (!nunitoBold || !nunitoBlack) GTEST_SKIP() << "Nunito is not fetched (scripts/fetch_fonts)";
  MembershipText::SetLanguage("de");
  EXPECT_EQ(MembershipText::Font(false), nunitoBold);
  EXPECT_EQ(MembershipText::Font(true), nunitoBlack);
  EXPECT_EQ(MembershipText::Font(300), nunitoBold);
  MembershipText::SetLanguage("zh-Hant");
  auto traditional = engine::Fonts::Get("Noto Sans CJK TC");
  ASSERT_NE(traditional, nullptr);
  EXPECT_EQ(MembershipText::Font(900), traditional);  // no heavy face: the plain one
  MembershipText::SetLanguage("ja");
  EXPECT_EQ(MembershipText::Font(true), engine::Fonts::Get("Noto Sans CJK JP"));
  EXPECT_EQ(MembershipText::Font(700), engine::Fonts::Get("PellmoorAccount/Nunito-Bold"));
  EXPECT_FLOAT_EQ(MembershipText::HeadingScale(24), 0.92f);
  EXPECT_FLOAT_EQ(MembershipText::HeadingScale(23), 1);
  MembershipText::SetLanguage("en");
  EXPECT_FLOAT_EQ(MembershipText::HeadingScale(24), 1);
  engine::uitk::Element element;
  MembershipText::SetLanguage("zh-Hant");
  MembershipText::Apply(&element, true);
  EXPECT_EQ(element.inlineStyleRead().font, traditional);
  MembershipText::Apply(nullptr, true);
}

}  // namespace

namespace {

// The shipped tables: every language has every text, with its placeholders, arrows and line
// breaks, and shows it through T and F.
TEST(MembershipTextTables, EveryLanguageTranslatesEveryText) {
  engine::ProcessState::ResetAll();
  engine::Resources::SetRoot(HORLUNE_SOURCE_RESOURCES);
  auto french = engine::Resources::LoadJson("PellmoorStrings/fr");
  ASSERT_TRUE(french);
  std::vector<std::string> keys = (*french)["keys"].get<std::vector<std::string>>();
  ASSERT_GT(keys.size(), 150u);
  for (const char* code : {"fr", "de", "es", "ja", "zh-Hans", "zh-Hant"}) {
    auto table = engine::Resources::LoadJson(std::string("PellmoorStrings/") + code);
    ASSERT_TRUE(table) << code;
    EXPECT_EQ((*table)["keys"].get<std::vector<std::string>>(), keys) << code;
    MembershipText::SetLanguage(code);
    for (const std::string& key : keys) {
      std::string shown = MembershipText::T(key);
      EXPECT_NE(shown, key == "Horlune" ? "" : key) << code << ": " << key;
      EXPECT_EQ(key.find("{0}") != std::string::npos, shown.find("{0}") != std::string::npos) << code << ": " << key;
      EXPECT_EQ(key.ends_with("  →"), shown.ends_with("  →")) << code << ": " << key;
      EXPECT_EQ(key.find('\n') != std::string::npos, shown.find('\n') != std::string::npos) << code << ": " << key;
    }
    EXPECT_NE(MembershipText::F("Level {0}", {"3"}).find('3'), std::string::npos) << code;
  }
  MembershipText::SetLanguage("ja");
  EXPECT_NE(MembershipText::Font(700), nullptr);
  engine::ProcessState::ResetAll();
}

}  // namespace
