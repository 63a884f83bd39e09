// Pictures of every settings page in every language, for looking at by eye:
//   app_tests --gtest_also_run_disabled_tests --gtest_filter='*SettingsScreenshots*'
#include <gtest/gtest.h>

#include <string>

#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "settings_run.h"

namespace {

void Save(settings_testing::SettingsRun& run, const std::string& name) {
  run.lobby.test.Step(2);
  run.lobby.backend->SaveScreenshot("/tmp/settings_" + name + ".png");
}

TEST(SettingsScreenshots, DISABLED_EveryPageInEveryLanguage) {
  for (const LanguageOption& language : LanguageCatalog::All()) {
    settings_testing::SettingsRun run;
    engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, language.Index);
    run.lobby.Boot();
    LanguageSetting::initJsonTranslationFile();
    GameUserManager::User()->profileCreation("Mia", "6", "Avatar_03");
    GameUserManager::User()->profileCreation("はると", "8", "Avatar_07");
    run.OpenSettings();
    const std::string code = language.Code;
    MainSettings& screen = run.screen();
    Save(run, code + "_main");
    screen.changeTab(1);
    Save(run, code + "_help");
    screen.changeTab(0);
    screen.OpenDifficultyTab();
    Save(run, code + "_difficulty");
    screen.BackButton();
    screen.OpenClockModeTab();
    Save(run, code + "_clockmode");
    screen.BackButton();
    screen.OpenLanguageTab();
    Save(run, code + "_language");
    screen.BackButton();
    screen.OpenProfileTab();
    Save(run, code + "_profiles");
    screen.AddNewProfile();
    Save(run, code + "_form");
    screen.chooseAvatar(false);
    Save(run, code + "_form_avatars");
    screen.CancelUpdateProfile();
    screen.HandleProfileDeleteButtonClick(nullptr);
    Save(run, code + "_remove");
    screen.HandleProfileRemovalPanelCancelButtonClick();
    screen.DisplayErrorPanel(LanguageSetting::getTranslate("errorpanel_createprofile_mssg"));
    Save(run, code + "_message");
  }
}

// The flow an adult takes: English first, then Japanese picked on the language page.
TEST(SettingsScreenshots, DISABLED_SwitchingLanguageOnTheScreen) {
  settings_testing::SettingsRun run;
  run.Boot();
  MainSettings& screen = run.screen();
  screen.OpenLanguageTab();
  run.lobby.test.Step();
  run.lobby.Tap(*engine::GameObject::Find("Canvas/Screen/ControlPanels/LanguagePage/Languages/ja"));
  Save(run, "switch_language");
  screen.BackButton();
  Save(run, "switch_main");
}

}  // namespace
