#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "services/language/language_fonts.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/platform/resources.h"
#include "engine/render/fonts.h"
#include "engine/render/text.h"
#include "support/file_reading.h"
#include "support/log_capture.h"
#include "support/temp_folder.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using engine::Text;

constexpr int kEnglish = 0;
constexpr int kJapanese = 4;
constexpr int kSimplified = 5;
constexpr int kTraditional = 6;

// Script fonts here name the families the setup installs for every build, so the outcome does
// not hang on which CJK fonts this machine has.
class LanguageFontsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Resources::SetRoot(resources_.path());
    WriteScriptFont("JP", "DejaVu Sans");
    WriteScriptFont("SC", "DejaVu Sans");
    WriteScriptFont("TC", "Andika");
  }

  void WriteScriptFont(const std::string& suffix, const std::string& family) {
    testing_support::WriteFile(resources_.path() / "Fonts" / ("ZovCJK-" + suffix + ".json"),
                               R"({"family": ")" + family + R"("})");
  }

  static void UseLanguage(int index) { engine::Prefs::SetInt("Language", index); }

  static Text* MakeText(const std::string& name, const std::string& content = "") {
    Text* text = GameObject::Create(name)->AddComponent<Text>();
    text->SetText(content);
    return text;
  }

  testing_support::TestRuntime runtime_;
  testing_support::TempFolder resources_;
};

TEST_F(LanguageFontsTest, ScriptFontFollowsTheLanguage) {
  const std::pair<int, const char*> cases[] = {
      {kJapanese, "DejaVu Sans"}, {kSimplified, "DejaVu Sans"}, {kTraditional, "Andika"}};
  for (const auto& [index, family] : cases) {
    UseLanguage(index);
    const auto font = LanguageFonts::ScriptFont();
    ASSERT_NE(font, nullptr) << index;
    EXPECT_EQ(font->name(), family) << index;
  }
  for (int index : {0, 1, 2, 3}) {
    UseLanguage(index);
    EXPECT_EQ(LanguageFonts::ScriptFont(), nullptr) << index;
  }
}

TEST_F(LanguageFontsTest, AScriptFontNamingAFamilyNotInstalledGivesNone) {
  WriteScriptFont("JP", "No Such Family For Horlune");
  UseLanguage(kJapanese);
  testing_support::LogCapture log;
  EXPECT_EQ(LanguageFonts::ScriptFont(), nullptr);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "No Such Family For Horlune"));
}

TEST_F(LanguageFontsTest, WithoutAScriptFontTheDeviceFontOrAWarning) {
  std::filesystem::remove(resources_.path() / "Fonts" / "ZovCJK-JP.json");
  UseLanguage(kJapanese);
  Text* text = MakeText("Label", "時計");
  testing_support::LogCapture log;
  LanguageFonts::Apply(text, true);
  if (text->font()) {
    EXPECT_FALSE(log.Contains("Wide language font unavailable"));
  } else {
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Wide language font unavailable: "));
  }
  EXPECT_EQ(text->text(), "時" + std::string(LanguageFonts::Break) + "計")
      << "break marks come with or without a font";
}

TEST_F(LanguageFontsTest, WideTextsGetTheScriptFontAndBreakMarksOnce) {
  UseLanguage(kJapanese);
  Text* cjk = MakeText("Title", "とけい");
  Text* latin = MakeText("Name", "Horlune");
  Text* plain = MakeText("Plain", "とけい");
  plain->SetSupportRichText(false);
  for (int round = 0; round < 2; ++round)
    LanguageFonts::ApplyAll({cjk, latin, plain, nullptr}, true);

  const std::string mark(LanguageFonts::Break);
  EXPECT_EQ(cjk->text(), "と" + mark + "け" + mark + "い");
  EXPECT_EQ(latin->text(), "Horlune");
  EXPECT_EQ(plain->text(), "とけい");
  for (Text* text : {cjk, latin, plain}) {
    ASSERT_NE(text->font(), nullptr);
    EXPECT_EQ(text->font()->name(), "DejaVu Sans");
  }
}

TEST_F(LanguageFontsTest, LeavingAWideLanguageGivesEachTextItsOwnFontBack) {
  const auto ownFont = engine::Fonts::Get("Andika");
  ASSERT_NE(ownFont, nullptr);
  UseLanguage(kJapanese);
  Text* withOwnFont = MakeText("A", "一");
  withOwnFont->SetFont(ownFont);
  Text* withDefault = MakeText("B", "二");
  LanguageFonts::Apply(withOwnFont, true);
  LanguageFonts::Apply(withDefault, true);
  LanguageFonts::Apply(withOwnFont, true);  // a second switch must not remember the wide font

  UseLanguage(kEnglish);
  LanguageFonts::Apply(withOwnFont, false);
  LanguageFonts::Apply(withDefault, false);
  EXPECT_EQ(withOwnFont->font(), ownFont);
  EXPECT_EQ(withDefault->font(), nullptr);

  const auto neverWide = engine::Fonts::Get("DejaVu Sans");
  Text* untouched = MakeText("C", "text");
  untouched->SetFont(neverWide);
  LanguageFonts::Apply(untouched, false);
  EXPECT_EQ(untouched->font(), neverWide);
}

TEST_F(LanguageFontsTest, ANewTextNeverInheritsTheMemoryOfADestroyedOne) {
  const auto ownFont = engine::Fonts::Get("Andika");
  for (int attempt = 0; attempt < 8; ++attempt) {
    UseLanguage(kJapanese);
    Text* old = MakeText("clockui_clocktype_old", "一");
    old->SetFont(ownFont);
    old->SetFontSize(30);
    LanguageFonts::Apply(old, true);
    GameObject::Destroy(&old->gameObject());
    runtime_.Step();

    Text* fresh = MakeText("clockui_clocktype_new", "x");
    fresh->SetFontSize(20);
    UseLanguage(kEnglish);
    LanguageFonts::Apply(fresh, false);
    EXPECT_EQ(fresh->font(), nullptr) << "attempt " << attempt;
    EXPECT_EQ(fresh->fontSize(), 20) << "attempt " << attempt;
    GameObject::Destroy(&fresh->gameObject());
    runtime_.Step();
  }
}

TEST_F(LanguageFontsTest, ClockTypeTextsAreTwiceAsLargeInWideLanguages) {
  struct Case {
    const char* name;
    bool bestFit;
    int size;
    int wideSize;
  };
  const Case cases[] = {
      {"clockui_clocktype", false, 30, 60},
      {"clockui_clocktype_digital", false, 25, 50},
      {"clockui_clocktype_title", true, 30, 60},
      {"Clockui_clocktype", false, 30, 30},  // prefixes match case-sensitively
      {"title_clockui_clocktype", false, 30, 30},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Text* text = MakeText(c.name);
    text->SetResizeTextForBestFit(c.bestFit);
    if (c.bestFit) {
      text->SetResizeTextMaxSize(c.size);
      text->SetFontSize(12);
    } else {
      text->SetFontSize(c.size);
    }
    const auto sizeNow = [&] { return c.bestFit ? text->resizeTextMaxSize() : text->fontSize(); };

    UseLanguage(kJapanese);
    LanguageFonts::Apply(text, true);
    LanguageFonts::Apply(text, true);
    EXPECT_EQ(sizeNow(), c.wideSize);
    UseLanguage(kEnglish);
    LanguageFonts::Apply(text, false);
    EXPECT_EQ(sizeNow(), c.size);
    if (c.bestFit) {
      EXPECT_EQ(text->fontSize(), 12);
    }
  }
}

TEST_F(LanguageFontsTest, InstalledSwitchReachesEveryTextOfEveryLoadedScene) {
  Text* first = nullptr;
  Text* hidden = nullptr;
  Text* kept = nullptr;
  engine::SceneManager::Register("FontsFirst", [&] {
    first = MakeText("First", "一二");
    GameObject* inactive = GameObject::Create("Inactive");
    inactive->SetActive(false);
    hidden = GameObject::Create("Hidden", inactive)->AddComponent<Text>();
    hidden->SetText("三四");
    kept = MakeText("Kept", "五六");
    GameObject::DontDestroyOnLoad(&kept->gameObject());
  });
  Text* second = nullptr;
  engine::SceneManager::Register("FontsSecond", [&] { second = MakeText("Second", "七八"); });

  UseLanguage(kSimplified);
  runtime_.runtime().LoadSceneNow("FontsFirst");
  LanguageFonts::Install();
  LanguageFonts::Install();  // once per run
  for (Text* text : {first, hidden, kept}) {
    ASSERT_NE(text->font(), nullptr) << text->name();
    EXPECT_NE(text->text().find(LanguageFonts::Break), std::string::npos) << text->name();
  }

  UseLanguage(kEnglish);
  runtime_.runtime().LoadSceneNow("FontsSecond");
  EXPECT_EQ(kept->font(), nullptr) << "the kept text follows the language at the next load";
  EXPECT_EQ(second->font(), nullptr);
  EXPECT_EQ(second->text(), "七八");
}

}  // namespace
