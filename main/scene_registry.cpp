#include "main/scene_registry.h"

#include "app/loading/loading_scene.h"
#include "app/lobby/main_scene.h"
#include "app/setting_scene/setting_scene.h"
#include "app/splash/splash_scene.h"
#include "city/city_scene.h"
#include "engine/core/scene.h"
#include <string>

#include "main/game_catalog.h"

void RegisterGameScenes() {
  RegisterLoadingScene();
  engine::SceneManager::Register(kSplashSceneName, BuildSplashScene);
  engine::SceneManager::Register(kMainSceneName, BuildMainScene);
  engine::SceneManager::Register(kCitySceneName, BuildCityScene);
  RegisterSettingScene();
  for (const auto& games : {GameCatalogEntries(), UnlistedGameEntries()}) {
    for (const GameEntry& game : games) {
      if (game.build) engine::SceneManager::Register(std::string(game.scene), game.build);
    }
  }
}
