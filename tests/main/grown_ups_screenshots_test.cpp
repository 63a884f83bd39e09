// The lobby, the parent gate, the settings screen and its pop-ups on the four screen shapes, in
// English and Japanese, with a Japanese name and a name of sixteen wide letters:
//   main_tests --gtest_also_run_disabled_tests --gtest_filter='*SceneScreenshots*'
// The pictures go to /tmp/grownups_<what>_<language>_<width>x<height>.png.
#include <gtest/gtest.h>

#include <string>

#include "app/gate/parent_auth.h"
#include "app/root/central_control.h"
#include "app/setting_scene/main_profile.h"
#include "app/settings/main_settings.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/runtime.h"
#include "engine/platform/prefs.h"
#include "scene_opening.h"
#include "services/language/language_catalog.h"
#include "services/language/language_setting.h"
#include "services/player/game_user_manager.h"
#include "support/test_runtime.h"

namespace {

struct Size {
  int width;
  int height;
};

class Shots {
 public:
  // The children named `first` and `second`, the second one selected.
  Shots(std::string language, Size size, std::string prefix = "grownups",
        const char* first = "さくら", const char* second = "WWWWWWWWWWWWWWWW")
      : language_(std::move(language)), size_(size), prefix_(std::move(prefix)) {
    engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, LanguageCatalog::ByCode(language_).Index);
    backend_ =
        &main_tests::OpenSceneAsTheGameDoes(test_, "MainScene", size.width, size.height, 3.0f);
    GameUserManager::User()->profileCreation(first, "6", "Avatar_03");
    GameUserManager::User()->profileCreation(second, "9", "Avatar_05");
    GameUserManager::SetProfileID(2);
    CentralControl::Instance()->UpdatePlayerProfile();
  }

  void Save(const std::string& what) {
    test_.Step(2);
    backend_->SaveScreenshot("/tmp/" + prefix_ + "_" + what + "_" + language_ + "_" +
                             std::to_string(size_.width) + "x" + std::to_string(size_.height) +
                             ".png");
  }
  testing_support::TestRuntime& test() { return test_; }

 private:
  testing_support::TestRuntime test_;
  std::string language_;
  Size size_;
  std::string prefix_;
  engine::HeadlessBackend* backend_ = nullptr;
};

void ShootEverything(const std::string& language, Size size) {
  Shots shots(language, size);
  shots.Save("lobby");
  CentralControl::Instance()->parentAuth()->readyAuth(nullptr);
  shots.test().StepSeconds(1.5f);
  shots.Save("gate");
  CentralControl::Instance()->parentAuth()->popOutButton();
  shots.test().StepSeconds(1.5f);

  shots.test().runtime().LoadSceneNow("SettingScene");
  shots.test().StepSeconds(2.0f);
  MainSettings& screen = *engine::GameObject::Find("SettingControl")->GetComponent<MainSettings>();
  shots.Save("settings");
  screen.OpenProfileTab();
  shots.Save("profiles");
  screen.AddNewProfile();
  shots.Save("form");
  screen.CancelUpdateProfile();
  screen.HandleProfileDeleteButtonClick(nullptr);
  shots.Save("remove");
  screen.HandleProfileRemovalPanelCancelButtonClick();
  screen.DisplayErrorPanel(LanguageSetting::getTranslate("errorpanel_createprofile_mssg"));
  shots.Save("message");
}

// /tmp/emoji_<lobby|profiles|form>_<language>_<W>x<H>.png: names with emoji on the badge and cards.
TEST(SceneScreenshots, DISABLED_NamesWithEmoji) {
  for (const char* language : {"en", "ja"})
    for (Size size : {Size{1000, 1000}, Size{1920, 1080}}) {
      Shots shots(language, size, "emoji", "さくら🌸", "Mia 🦄");
      shots.Save("lobby");
      shots.test().runtime().LoadSceneNow("SettingScene");
      shots.test().StepSeconds(2.0f);
      MainSettings& screen = *engine::GameObject::Find("SettingControl")->GetComponent<MainSettings>();
      screen.OpenProfileTab();
      shots.Save("profiles");
      engine::GameObject* card = screen.profileParent->GetChild(MainProfile::kFirstCardPosition + 1);
      screen.HandleProfileEditButtonClick(card->GetComponent<MainProfile>());
      shots.Save("form");
    }
}

TEST(SceneScreenshots, DISABLED_GrownUpsScreensWithLongAndJapaneseNames) {
  for (const char* language : {"en", "ja"})
    for (Size size : {Size{1000, 1000}, Size{1330, 1000}, Size{1920, 1080}, Size{2400, 1000}})
      ShootEverything(language, size);
}

}  // namespace
