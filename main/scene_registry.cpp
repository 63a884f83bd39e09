#include "main/scene_registry.h"

#include "app/loading/loading_scene.h"
#include "app/lobby/main_scene.h"
#include "app/setting_scene/setting_scene.h"
#include "app/splash/splash_scene.h"
#include "city/city_scene.h"
#include "engine/core/scene.h"
#include <string>

#include "main/game_catalog.h"
#include "services/shell/scene_art.h"

namespace {

// What the city loads as it opens.
std::vector<std::string> CityArt() {
  return SceneArt::Gather({"City/Scene/", "City/UI/", "City/Items/", "City/Tutorial/"});
}

}  // namespace

void RegisterGameScenes() {
  RegisterLoadingScene();
  engine::SceneManager::Register(kSplashSceneName, BuildSplashScene);
  engine::SceneManager::Register(kMainSceneName, BuildMainScene);
  // The splash reads it for the first visit; the way home reads it again under the overlay.
  SceneArt::Register(kMainSceneName, MainSceneArt);
  engine::SceneManager::Register(kCitySceneName, BuildCityScene);
  SceneArt::Register(kCitySceneName, CityArt);
  RegisterSettingScene();
  SceneArt::Register(kSettingSceneName, SettingSceneArt);
  for (const auto& games : {GameCatalogEntries(), UnlistedGameEntries()}) {
    for (const GameEntry& game : games) {
      if (!game.build) continue;
      engine::SceneManager::Register(std::string(game.scene), game.build);
      SceneArt::Register(std::string(game.scene), game.art);
    }
  }
}
