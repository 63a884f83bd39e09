#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "services/language/language_catalog.h"
#include "services/player/game_user_manager.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "app/splash/splash_scene.h"
#include "engine/core/scene.h"
#include "engine/platform/app_info.h"
#include "engine/platform/prefs.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

using engine::GameObject;
using engine::SceneManager;

namespace {

class CentralControlTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SceneManager::Register(kSplashSceneName, BuildSplashScene);
    SceneManager::Register("WithSecondRoot", [] { BuildCentralControl(); });
  }
  void StartApp() {
    test.runtime().LoadSceneNow(kSplashSceneName);
    test.Step();
  }
  testing_support::TestRuntime test;
};

TEST_F(CentralControlTest, WakeUpLoadsTheChildrenAndKeepsTheRootAcrossScenes) {
  StartApp();
  CentralControl* root = CentralControl::Instance();
  ASSERT_NE(root, nullptr);
  ASSERT_NE(GameUserManager::User(), nullptr);
  EXPECT_EQ(GameUserManager::GetPlayerCount(), 1);
  EXPECT_EQ(engine::Prefs::GetString("profileID"), *GameUserManager::Player().profileID);
  EXPECT_TRUE(std::filesystem::exists(test.dataFolder() / "Player" / "PlayerProfile.json"));
  EXPECT_FALSE(CentralControl::timerCongratsUI->activeSelf());

  test.runtime().LoadSceneNow("WithSecondRoot");
  test.Step();
  EXPECT_EQ(CentralControl::Instance(), root) << "the first root stays";
  int roots = 0;
  for (const auto& object : test.runtime().keptScene().roots())
    roots += object->name() == "CentralControl";
  for (const auto& object : SceneManager::GetActiveScene().roots())
    roots += object->name() == "CentralControl";
  EXPECT_EQ(roots, 1) << "the copy destroyed itself";
}

TEST(CentralControlStartTest, FirstStartStoresTheDeviceLanguageRowOrEnglish) {
  struct Case {
    engine::SystemLanguage device;
    std::string code;
  };
  for (const Case& c : {Case{engine::SystemLanguage::French, "fr"},
                        Case{engine::SystemLanguage::ChineseTraditional, "zh-Hant"},
                        Case{engine::SystemLanguage::Korean, "en"}}) {
    testing_support::TestRuntime run;
    SceneManager::Register(kSplashSceneName, BuildSplashScene);
    engine::AppInfo::SetDeviceLanguageForTesting(c.device);
    run.runtime().LoadSceneNow(kSplashSceneName);
    EXPECT_EQ(LanguageCatalog::Current().Code, c.code);
  }
}

TEST_F(CentralControlTest, AStoredLanguageIsKept) {
  engine::Prefs::SetInt("Language", 2);
  engine::AppInfo::SetDeviceLanguageForTesting(engine::SystemLanguage::French);
  StartApp();
  EXPECT_EQ(engine::Prefs::GetInt("Language"), 2);
}

TEST(CentralControlStartTest, InstallerDecidesTheMarketplace) {
  struct Case {
    std::string installer;
    MarketplaceEnum expected;
    const char* logged;
  };
  for (const Case& c :
       {Case{"com.android.vending", MarketplaceEnum::GOOGLE, nullptr},
        Case{"com.amazon.venezia", MarketplaceEnum::AMAZON, nullptr},
        Case{"", MarketplaceEnum::UNSUPPORTED, "No installer found.Ignoring..."},
        Case{"org.fdroid.fdroid", MarketplaceEnum::UNSUPPORTED, "Unsupported marketplace"}}) {
    testing_support::TestRuntime run;
    testing_support::LogCapture log;
    SceneManager::Register(kSplashSceneName, BuildSplashScene);
    engine::AppInfo::SetInstallerPackage(c.installer);
    run.runtime().LoadSceneNow(kSplashSceneName);
    EXPECT_EQ(CentralControl::Instance()->GetAndroidMarketplace(), c.expected) << c.installer;
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.installer;
    }
  }
}

TEST_F(CentralControlTest, ChildProfileRequestOnlyFromAnIdleLobby) {
  StartApp();
  CentralControl* root = CentralControl::Instance();
  root->SceneLabel = SceneLabelEnum::GAME;
  root->LoadPlayerProfile(CentralControl::kChildProfileRequest);
  EXPECT_EQ(root->currentState, 0);

  root->SceneLabel = SceneLabelEnum::MAIN_LOBBY;
  CentralControl::animationLock = true;
  root->LoadPlayerProfile(CentralControl::kChildProfileRequest);
  EXPECT_EQ(root->currentState, 0);

  CentralControl::animationLock = false;
  root->LoadPlayerProfile(CentralControl::kChildProfileRequest);
  EXPECT_EQ(root->currentState, CentralControl::kChildProfileRequest);

  // Without a settings scene the passed gate leaves the lobby as it is.
  root->updateActionParent();
  EXPECT_FALSE(engine::Prefs::HasKey("OpenPlayerProfile"));

  SceneManager::Register("SettingScene", [] {});
  root->updateActionParent();
  EXPECT_EQ(engine::Prefs::GetInt("OpenPlayerProfile"), 1);
  test.Step();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "SettingScene");
}

TEST_F(CentralControlTest, BadgeFollowsTheStoredChildAndItsIndex) {
  StartApp();
  GameUser* user = GameUserManager::User();
  user->profileCreation("Mia", "5", "Avatar_00");
  user->profileCreation("Leo", "6", "Avatar_00");
  (*user->players)[2].coinEarn = 42;
  (*user->players)[2].clockLevel = 2;
  GameUserManager::SetProfileID(2);
  GameUserManager::SetProfileID(0);
  engine::Prefs::SetString("profileID", *(*user->players)[2].profileID);

  CentralControl* root = CentralControl::Instance();
  root->UpdatePlayerProfile();
  EXPECT_EQ(GameUserManager::selectedProfileIndex(), 2);
  EXPECT_EQ(root->playerName->text(), "Leo");
  EXPECT_EQ(root->playerCoinsEarned->text(), "42");
  EXPECT_NE(root->playerDiffLvl->text().find('3'), std::string::npos);
  EXPECT_EQ(root->GetPlayerCoins(), 42);
}

TEST_F(CentralControlTest, ABadgeOfAChildWithoutAvatarShowsNoneOfTheLastChild) {
  StartApp();
  GameUser* user = GameUserManager::User();
  user->profileCreation("Mia", "5", "Avatar_00");
  (*user->players)[1].playerIcon.reset();
  CentralControl* root = CentralControl::Instance();
  root->UpdatePlayerProfile();
  ASSERT_NE(root->playerAvatar->sprite(), nullptr) << "the first child has an avatar";

  engine::Prefs::SetString("profileID", *(*user->players)[1].profileID);
  root->UpdatePlayerProfile();
  EXPECT_EQ(root->playerAvatar->sprite(), nullptr);
}

// A file may hold any level; one outside the five plays, and is shown, as the first, and no
// text is made by arithmetic that overflows.
TEST_F(CentralControlTest, ALevelOutsideTheFiveIsShownAsTheFirst) {
  StartApp();
  CentralControl* root = CentralControl::Instance();
  PlayerProfile& child = GameUserManager::Player();
  child.clockLevel = 0;
  root->UpdatePlayerProfile();
  const std::string first = root->playerDiffLvl->text();
  for (std::int32_t level : {std::numeric_limits<std::int32_t>::max(),
                             std::numeric_limits<std::int32_t>::min(), 5, -1}) {
    child.clockLevel = level;
    root->UpdatePlayerProfile();
    EXPECT_EQ(root->playerDiffLvl->text(), first) << level;
  }
  child.clockLevel = 4;
  root->UpdatePlayerProfile();
  EXPECT_NE(root->playerDiffLvl->text(), first);
  EXPECT_NE(root->playerDiffLvl->text().find('5'), std::string::npos);
}

}  // namespace
