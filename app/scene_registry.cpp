#include "app/scene_registry.h"

#include "app/loading/loading_scene.h"
#include "app/lobby/main_scene.h"
#include "app/splash/splash_scene.h"
#include "engine/core/scene.h"
#include "games/set_the_time/set_the_time_scene.h"

void RegisterGameScenes() {
  RegisterLoadingScene();
  engine::SceneManager::Register(kSplashSceneName, BuildSplashScene);
  engine::SceneManager::Register(kMainSceneName, BuildMainScene);
  engine::SceneManager::Register(kSetTheTimeSceneName, BuildSetTheTimeScene);
}
