// An adult's whole visit, by taps on the real screen: a new child with a Japanese name, its
// difficulty, clock mode and the language, then back to the lobby, which follows.
#include <gtest/gtest.h>

#include <string>

#include "app/root/central_control.h"
#include "engine/core/text_input_queue.h"
#include "engine/render/text.h"
#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "settings_run.h"

namespace {

constexpr const char* kPages = "Canvas/Screen/ControlPanels/";
constexpr const char* kForm = "Canvas/Screen/PopUps/ProfileForm/";

TEST(SettingsWalkthroughTest, AnAdultAddsAChildAndSetsItUpAndTheLobbyFollows) {
  settings_testing::SettingsRun run;
  run.Boot();
  auto tap = [&](const std::string& path) { run.Tap(path); };

  tap(std::string(kPages) + "SettingsPage/ProfileRow");
  tap(std::string(kPages) + "ProfilePage/ScrollView/Viewport/Content/AddButton");
  tap(std::string(kForm) + "NameField");
  engine::TextInputQueue::Push({engine::TextInputEvent::Kind::Text, "はると"});
  run.lobby.test.Step();
  tap(std::string(kForm) + "Age/Age7");
  tap(std::string(kForm) + "Avatar/ScrollView/Viewport/Content/Avatar_04");
  tap(std::string(kForm) + "ConfirmButton");
  ASSERT_EQ(GameUserManager::Player().playerName, "はると");
  EXPECT_EQ(GameUserManager::Player().playerAge, "7");
  EXPECT_EQ(GameUserManager::Player().playerIcon, "Avatar_04");
  tap("Canvas/Screen/TopBar/BackButton");

  tap(std::string(kPages) + "SettingsPage/DifficultyRow");
  tap(std::string(kPages) + "DifficultyPage/Entries/Entry3");
  tap("Canvas/Screen/TopBar/BackButton");
  tap(std::string(kPages) + "SettingsPage/ClockModeRow");
  tap(std::string(kPages) + "ClockModePage/Entries/Entry0");
  tap("Canvas/Screen/TopBar/BackButton");
  tap(std::string(kPages) + "SettingsPage/LanguageRow");
  tap(std::string(kPages) + "LanguagePage/Languages/ja");
  tap("Canvas/Screen/TopBar/BackButton");
  tap("Canvas/Screen/TopBar/BackButton");
  run.lobby.test.StepSeconds(1.0f);

  ASSERT_EQ(run.lobby.ActiveScene(), "MainScene");
  EXPECT_EQ(LanguageCatalog::Current().Code, "ja");
  const PlayerProfile& child = GameUserManager::Player();
  EXPECT_EQ(child.playerName, "はると");
  EXPECT_EQ(child.clockLevel, 3);
  EXPECT_EQ(child.clockMode, 0);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 2);
  EXPECT_EQ(CentralControl::Instance()->playerName->text(), "はると");
}

}  // namespace
