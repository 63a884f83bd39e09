#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/lobby/main_control.h"
#include "app/root/central_control.h"
#include "app/setting_scene/mail_link.h"
#include "app/setting_scene/settings_links.h"
#include "app/settings/main_settings.h"
#include "engine/audio/audio_mixer.h"
#include "engine/core/game_object.h"
#include "engine/platform/app_info.h"
#include "engine/platform/prefs.h"
#include "engine/render/image.h"
#include "engine/render/slider.h"
#include "engine/render/text.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "settings_run.h"
#include "support/file_reading.h"
#include "support/log_capture.h"

namespace {

using settings_testing::SettingsRun;
using testing_support::ReadFile;
using testing_support::WriteFile;

class SettingsScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { run.Boot(); }

  MainSettings& screen() { return run.screen(); }
  std::string ActiveScene() const { return run.lobby.ActiveScene(); }
  bool ConfigWritten() const { return std::filesystem::exists(MainSettings::ConfigPath()); }
  void Step(int frames = 1) { run.lobby.test.Step(frames); }

  SettingsRun run;
};

TEST_F(SettingsScreenTest, BackLeavesFormThenProfilePageThenScreenWritingTheFileOnlyLast) {
  std::filesystem::remove(MainSettings::ConfigPath());
  screen().OpenProfileTab();
  screen().AddNewProfile();
  ASSERT_EQ(screen().currentPop, MainSettings::kProfileForm);

  screen().BackButton();
  EXPECT_EQ(screen().currentPop, MainSettings::kProfilePage);
  EXPECT_FALSE(screen().popUpPanels->activeSelf());
  screen().BackButton();
  EXPECT_EQ(screen().currentPop, MainSettings::kMainPage);
  EXPECT_TRUE(screen().controlPanels->GetChild(0)->activeSelf());
  EXPECT_FALSE(screen().controlPanels->GetChild(2)->activeSelf());
  Step();
  EXPECT_FALSE(ConfigWritten());
  EXPECT_EQ(ActiveScene(), "SettingScene");

  screen().BackButton();
  EXPECT_TRUE(ConfigWritten());
  Step();
  EXPECT_EQ(ActiveScene(), "MainScene");
}

TEST_F(SettingsScreenTest, AFailedSettingsWriteIsLoggedAndTheLobbyStillLoads) {
  // A folder where the backup goes makes the replace fail.
  std::filesystem::remove(MainSettings::ConfigPath().string() + ".bak");
  WriteFile(MainSettings::ConfigPath().string() + ".bak/blocker", "x");
  testing_support::LogCapture log;
  screen().musicTrigger();
  screen().BackButton();
  Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "The game settings were not written"));
  EXPECT_EQ(ActiveScene(), "MainScene");
}

TEST_F(SettingsScreenTest, OpensOnTheMainPageFromTheLobby) {
  EXPECT_EQ(screen().currentPop, MainSettings::kMainPage);
  EXPECT_TRUE(screen().controlPanels->GetChild(0)->activeSelf());
  EXPECT_EQ(CentralControl::Instance()->SceneLabel, SceneLabelEnum::MAIN_SETTING);
}

TEST_F(SettingsScreenTest, TheBadgesProfileRequestOpensTheProfilePage) {
  screen().BackButton();
  Step();
  ASSERT_EQ(ActiveScene(), "MainScene");
  CentralControl& root = *CentralControl::Instance();
  root.currentState = CentralControl::kChildProfileRequest;
  root.updateActionParent();
  run.lobby.test.StepSeconds(2.0f);

  ASSERT_EQ(ActiveScene(), "SettingScene");
  EXPECT_EQ(screen().currentPop, MainSettings::kProfilePage);
  EXPECT_TRUE(screen().controlPanels->GetChild(2)->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt("OpenPlayerProfile", -1), 0);
}

TEST_F(SettingsScreenTest, MusicFlippedTwiceAndLeftWritesTrue) {
  screen().musicTrigger();
  EXPECT_EQ(engine::AudioMixer::Main().GetFloat("Volume"), -80.0f);
  EXPECT_EQ(screen().backgroundMusicSlider->value(), 0.0f);
  screen().musicTrigger();
  EXPECT_EQ(engine::AudioMixer::Main().GetFloat("Volume"), 20.0f);
  EXPECT_EQ(screen().backgroundMusicSlider->value(), 1.0f);
  screen().BackButton();
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"True"})");
}

TEST_F(SettingsScreenTest, MusicFlippedOnceIsWrittenOffOnlyWhenLeaving) {
  const std::string before = ReadFile(MainSettings::ConfigPath());
  screen().musicTrigger();
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), before);
  screen().BackButton();
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"False"})");
}

TEST_F(SettingsScreenTest, ClosingTheWindowOnTheScreenWritesTheSettingsAsLeavingWould) {
  screen().OpenProfileTab();
  screen().musicTrigger();
  run.lobby.test.runtime().SendApplicationQuit();
  EXPECT_EQ(ReadFile(MainSettings::ConfigPath()), R"({"Music":"False"})");
}

// Without a message panel shown, the link opened; with one, it says the page did not open.
std::string LinkMessage(MainSettings& screen) {
  engine::GameObject* panel = screen.popUpPanels->GetChild(2);
  if (!screen.popUpPanels->activeSelf() || !panel->activeSelf()) return {};
  return panel->GetChild(0)->GetComponent<engine::Text>()->text();
}

TEST_F(SettingsScreenTest, EveryLinkOpensOneWebPageAndAFailedOneIsTold) {
  CentralControl& root = *CentralControl::Instance();
  const std::string id = engine::AppInfo::Identifier();
  const std::string play = "https://play.google.com/store/apps/details?id=" + id;
  struct Case {
    const char* name;
    MarketplaceEnum store;
    void (*press)(MainSettings&);
    std::string link;
  };
  const Case cases[] = {
      {"rate, from no store", MarketplaceEnum::UNSUPPORTED, [](MainSettings& s) { s.rateButton(); },
       play},
      {"rate, from Google Play", MarketplaceEnum::GOOGLE, [](MainSettings& s) { s.rateButton(); },
       play},
      {"rate, from Amazon", MarketplaceEnum::AMAZON, [](MainSettings& s) { s.rateButton(); },
       "https://www.amazon.com/gp/mas/dl/android?p=" + id},
      {"facebook", MarketplaceEnum::UNSUPPORTED, [](MainSettings& s) { s.OpenFacebook(); },
       std::string(SettingsLinks::kFacebookWeb)},
      {"twitter", MarketplaceEnum::UNSUPPORTED, [](MainSettings& s) { s.OpenTwitter(); },
       std::string(SettingsLinks::kTwitterWeb)},
  };
  const std::string failed = LanguageSetting::getTranslate("setting_link_failed");
  ASSERT_FALSE(failed.empty());
  for (const bool opens : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (opens ? "" : ", opener failing"));
      run.lobby.openedLinks.clear();
      run.lobby.linksSucceed = opens;
      root.marketplaceInfo = c.store;
      c.press(screen());
      run.lobby.test.StepSeconds(1.5f);
      EXPECT_EQ(run.lobby.openedLinks, std::vector<std::string>{c.link}) << "one page, once";
      EXPECT_EQ(LinkMessage(screen()), opens ? "" : failed);
      screen().HandlePopUpPanelOkButtonClick();
    }
  }
}

TEST_F(SettingsScreenTest, TheFeedbackMailCarriesTheAppAndDeviceInItsBody) {
  run.lobby.openedLinks.clear();
  screen().sendEmail();
  ASSERT_EQ(run.lobby.openedLinks.size(), 1u);
  const std::string& link = run.lobby.openedLinks[0];
  EXPECT_EQ(link.rfind(
                "mailto:" + std::string(SettingsLinks::kSupportEmail) +
                    "?subject=Horlune%20Feedback&body=%0A%0A%0A%0A%0A%0AApp%20name%3A%20Horlune%0A",
                0),
            0u)
      << link;
  EXPECT_NE(link.find("Device%20OS%20Version%3A%20"), std::string::npos);
}

TEST(SettingsEntryTest, TheLobbysPassedGateOpensTheScreenOnItsMainPage) {
  SettingsRun run;
  run.lobby.Boot();
  MainControl& lobby = run.lobby.control();
  lobby.currentState = MainControl::kSettingsRequest;
  lobby.updateActionParent();
  run.lobby.test.StepSeconds(2.0f);
  ASSERT_EQ(run.lobby.ActiveScene(), "SettingScene");
  EXPECT_EQ(run.screen().currentPop, MainSettings::kMainPage);
  EXPECT_FALSE(CentralControl::Instance()->loadingScene);
}

TEST(MailLinkTest, EscapesEverythingOutsideTheUnreservedSet) {
  struct Case {
    std::string text;
    std::string escaped;
  };
  for (const Case& c : std::vector<Case>{
           {"AZaz09-._~", "AZaz09-._~"},
           {"a b", "a%20b"},
           {"line\nbreak\r", "line%0Abreak%0D"},
           // Header separators a device text could use to add its own fields.
           {"x&cc=evil@example.com", "x%26cc%3Devil%40example.com"},
           {"?#/%+", "%3F%23%2F%25%2B"},
           {"é日", "%C3%A9%E6%97%A5"},
       }) {
    EXPECT_EQ(MailLink::Escape(c.text), c.escaped) << c.text;
  }
  EXPECT_EQ(MailLink::Build("a@b.c", "Hi there", "x&y"),
            "mailto:a@b.c?subject=Hi%20there&body=x%26y");
}

TEST_F(SettingsScreenTest, DifficultyAndClockModeMarkTheEntryAndSaveTheChild) {
  screen().UpdateDifficulty(3);
  screen().UpdateClockMode(0);
  EXPECT_EQ(GameUserManager::Player().clockLevel, 3);
  EXPECT_EQ(GameUserManager::Player().clockMode, 0);
  for (int i = 0; i < 5; ++i) {
    engine::GameObject* entry = screen().diffParent->GetChild(i);
    EXPECT_EQ(entry->GetChild(0)->activeSelf(), i == 3) << i;
    EXPECT_EQ(entry->GetChild(3)->activeSelf(), i != 3) << i;
  }
  EXPECT_EQ(screen().levelDifficultyTxt->text(), LanguageSetting::LevelLabel(4));
  EXPECT_EQ(screen().clockModeTxt->text(),
            LanguageSetting::getTranslate("timegame_clockmode_24hour"));
  const std::string file = ReadFile(run.lobby.test.dataFolder() / "Player" / "PlayerProfile.json");
  EXPECT_NE(file.find("\"clockMode\":0"), std::string::npos);
  EXPECT_NE(file.find("\"clockLevel\":3"), std::string::npos);
}

TEST_F(SettingsScreenTest, PageOpenersAndTheirBackStates) {
  struct Case {
    void (MainSettings::*open)();
    int page;
    int title;
    int state;
  };
  for (const Case& c :
       {Case{&MainSettings::OpenLanguageTab, 4, 1, MainSettings::kLanguagePage},
        Case{&MainSettings::OpenDifficultyTab, 3, 2, MainSettings::kDifficultyPage},
        Case{&MainSettings::OpenClockModeTab, 5, 3, MainSettings::kClockModePage}}) {
    (screen().*c.open)();
    EXPECT_EQ(screen().currentPop, c.state);
    EXPECT_TRUE(screen().controlPanels->GetChild(c.page)->activeSelf());
    EXPECT_TRUE(screen().topbarTitles->GetChild(c.title)->activeSelf());
    EXPECT_FALSE(screen().topbarChoices->GetChild(0)->activeSelf());
    screen().BackButton();
    EXPECT_EQ(screen().currentPop, MainSettings::kMainPage);
    EXPECT_FALSE(screen().controlPanels->GetChild(c.page)->activeSelf());
    EXPECT_FALSE(screen().topbarTitles->GetChild(c.title)->activeSelf());
    EXPECT_TRUE(screen().topbarChoices->GetChild(0)->activeSelf());
    EXPECT_TRUE(screen().controlPanels->GetChild(0)->activeSelf());
  }
}

}  // namespace
