#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "engine/core/process_state.h"
#include "engine/json/json_error.h"
#include "engine/platform/resources.h"
#include "membership/accounts/membership_text.h"
#include "support/file_reading.h"
#include "support/temp_folder.h"

namespace {

using testing_support::WriteFile;

class MembershipTextTest : public ::testing::Test {
 protected:
  MembershipTextTest() {
    engine::ProcessState::ResetAll();
    WriteFile(temp.path() / "PellmoorStrings/de.json", R"({"Sign in":"Anmelden"})");
    WriteFile(temp.path() / "PellmoorStrings/ja.json", R"({"Sign in":"ログイン"})");
    WriteFile(temp.path() / "PellmoorStrings/fr.json", R"({"Sign in":1})");
    engine::Resources::SetRoot(temp.path());
    changed_ = MembershipText::Changed().ConnectScoped([this] { ++changes; });
  }
  ~MembershipTextTest() override { engine::ProcessState::ResetAll(); }

  testing_support::TempFolder temp;
  int changes = 0;
  engine::Connection changed_;
};

TEST_F(MembershipTextTest, NormalisesCodesAndOwnNames) {
  struct Case {
    const char* given;
    const char* code;
  } cases[] = {
      {"de", "de"},         {"Deutsch", "de"},       {"de-AT", "de"},        {"Français", "fr"},
      {"fr_CA", "fr"},      {"Español", "es"},       {"ES", "es"},           {"日本語", "ja"},
      {"ja", "ja"},         {"简体中文", "zh-Hans"}, {"zh-Hans", "zh-Hans"}, {"zh_CN", "zh-Hans"},
      {"zh", "zh-Hans"},    {"繁體中文", "zh-Hant"}, {"zh-Hant", "zh-Hant"}, {"zh-TW", "zh-Hant"},
      {"zh_HK", "zh-Hant"}, {"English", "en"},       {"ru", "en"},           {"", "en"},
      {"Klingon", "en"},
  };
  for (const Case& c : cases) {
    try {
      MembershipText::SetLanguage(c.given);
    } catch (const engine::json::JsonError&) {
      // The French test table is broken on purpose; the language is set all the same.
    }
    EXPECT_EQ(MembershipText::Language(), c.code) << c.given;
  }
}

TEST_F(MembershipTextTest, TranslatesFromTheTableElseKeepsTheEnglish) {
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");
  MembershipText::SetLanguage("Deutsch");
  EXPECT_EQ(MembershipText::T("Sign in"), "Anmelden");
  EXPECT_EQ(MembershipText::T("Sign out"), "Sign out");
  MembershipText::SetLanguage("es");
  EXPECT_EQ(MembershipText::T("Sign in"), "Sign in");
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
}

TEST_F(MembershipTextTest, ABadTableIsRaisedAndReadAgainNextTime) {
  EXPECT_THROW(MembershipText::SetLanguage("fr"), engine::json::JsonError);
  EXPECT_EQ(MembershipText::Language(), "fr");
  EXPECT_EQ(changes, 0);
  WriteFile(temp.path() / "PellmoorStrings/fr.json", R"({"Sign in":"Se connecter"})");
  MembershipText::SetLanguage("fr");
  EXPECT_EQ(MembershipText::T("Sign in"), "Se connecter");
  EXPECT_EQ(changes, 1);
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

}  // namespace
