#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/lobby/main_control.h"
#include "app/lobby/main_scene.h"
#include "app/music/central_bgm_control.h"
#include "app/root/central_control.h"
#include "city/city_control_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "services/player/game_user_manager.h"
#include "support/city_run.h"
#include "support/log_capture.h"

namespace {

using testing_support::CityRun;

// Something in the way of the profile folder: every write of the profiles fails.
void BlockProfileSaves(CityRun& run) {
  std::filesystem::remove_all(run.test.dataFolder() / "Player");
  std::ofstream(run.test.dataFolder() / "Player") << "in the way";
}

// From the lobby's city button, as the child goes there.
void GoFromTheLobby(CityRun& run, bool savesFail = false) {
  run.test.runtime().LoadSceneNow(kMainSceneName);
  run.test.Step(2);
  if (savesFail) BlockProfileSaves(run);
  engine::GameObject::Find("MainControl")->GetComponent<MainControl>()->LoadCityScene();
  for (int frame = 0; frame < 300 && engine::SceneManager::GetActiveScene().name() != "City";
       ++frame)
    run.test.Step();
  run.test.Step();
}

bool LoadingOverlayGoneWithin(CityRun& run, float seconds) {
  for (float waited = 0; waited < seconds; waited += 0.1f) {
    if (!CentralControl::Instance()->loadingScene) return true;
    run.test.StepSeconds(0.1f);
  }
  return !CentralControl::Instance()->loadingScene;
}

TEST(CityStart, TheLobbyButtonOpensTheCityWithItsMusicAndTheOverlayCloses) {
  CityRun run({.coins = 30});
  // As the splash does on its way to the lobby: the music player starts.
  ASSERT_TRUE(CentralControl::Instance()->CentralBGM());
  CentralControl::Instance()->CentralBGM()->SetEnabled(true);
  GoFromTheLobby(run);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "City");
  EXPECT_TRUE(LoadingOverlayGoneWithin(run, 5.0f));
  CentralControl& root = *CentralControl::Instance();
  EXPECT_EQ(root.SceneLabel, SceneLabelEnum::CITY);
  ASSERT_TRUE(root.CentralBGM()->gameAudio);
  const engine::AudioSource& music = *root.CentralBGM()->gameAudio;
  ASSERT_TRUE(music.clip);
  EXPECT_EQ(music.clip->name(), "City");
  auto* city = engine::GameObject::Find("CityControlManager")->GetComponent<CityControlManager>();
  EXPECT_EQ(city->totalCoin, 30);
}

TEST(CityStart, AProfileSaveThatFailsIsLoggedAndTheStartGoesOn) {
  CityRun run({.coins = 30});
  testing_support::LogCapture log;
  GoFromTheLobby(run, true);
  ASSERT_EQ(engine::SceneManager::GetActiveScene().name(), "City");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "City: the profiles were not saved"));
  EXPECT_TRUE(LoadingOverlayGoneWithin(run, 5.0f));
  auto* city = engine::GameObject::Find("CityControlManager")->GetComponent<CityControlManager>();
  EXPECT_EQ(city->totalCoin, 30);
  EXPECT_TRUE(city->shop && !city->shop->activeSelf());
}

}  // namespace
