#include "app/splash/splash_screen_control.h"

#include "app/root/central_control.h"
#include "app/language/language_setting.h"
#include "engine/core/scene.h"
#include "engine/render/text.h"

void SplashScreenControl::Start() {
  if (CentralControl* root = CentralControl::Instance()) {
    root->SceneLabel = SceneLabelEnum::SPLASHSCREEN;
    root->SetActivePlayer(false);
  }
  if (title) title->SetText(LanguageSetting::getTranslate("app_name"));
  Invoke(&SplashScreenControl::LoadMain, kSplashSeconds);
}

void SplashScreenControl::LoadMain() { engine::SceneManager::LoadScene("MainScene"); }
