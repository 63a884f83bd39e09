#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/lobby/main_control.h"
#include "services/player/game_user_manager.h"
#include "app/reward/reward_control.h"
#include "app/root/central_control.h"
#include "engine/core/game_object.h"
#include "engine/render/text.h"
#include "lobby_run.h"
#include "support/log_capture.h"

using lobby_testing::LobbyRun;

namespace {

TEST(LobbyStartTest, TheLobbyTakesTheScreenTheBadgeAndItsTexts) {
  LobbyRun run;
  run.MakeRoot();
  run.root().SceneLabel = SceneLabelEnum::SPLASHSCREEN;
  run.root().SetActivePlayer(false);
  run.OpenLobby();
  EXPECT_EQ(run.root().SceneLabel, SceneLabelEnum::MAIN_LOBBY);
  EXPECT_TRUE(run.root().playerUI->activeSelf());
  EXPECT_EQ(run.Find("Canvas/Scroll View/Content/SetTheTime/main_game_settime")
                .GetComponent<engine::Text>()
                ->text(),
            "Set the Time");
  EXPECT_EQ(run.control().gameSelectionScroll.get(), &run.gameList());
}

TEST(LobbyStartTest, AnUncollectedGiftIsReplayedWhenTheLobbyStarts) {
  LobbyRun run;
  run.MakeRoot();
  GameUserManager::Player().giftProgress = RewardControl::kSteps;
  run.OpenLobby();
  EXPECT_TRUE(run.root().Reward()->gameObject().activeSelf());
  EXPECT_TRUE(RewardControl::SceneLock());
}

TEST(LobbyStartTest, APressedButtonPulses) {
  LobbyRun run;
  run.Boot();
  engine::GameObject& button = run.Find("Canvas/UI/ChangeClockButton");
  run.Tap(button);
  run.test.Step();
  EXPECT_LT(button.transform().localScale().x, 1.0f);
  run.test.StepSeconds(0.5f);
  EXPECT_FLOAT_EQ(button.transform().localScale().x, 1.0f);
}

// A broken lobby start is reported in full and still closes the loading overlay.
TEST(LobbyStartTest, AFailedStartIsLoggedAndTheOverlayStillCloses) {
  LobbyRun run;
  run.MakeRoot();
  run.root().InitLoading(true);
  ASSERT_TRUE(run.root().loadingScene);
  run.test.runtime().LoadSceneNow("MainScene");
  run.control().changeClockPanel = nullptr;
  testing_support::LogCapture log;
  run.test.Step();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "MainControl.Start failed: std::logic_error: the clock-face panel"));
  EXPECT_EQ(run.Find("Canvas/Scroll View/Content/SetTheTime/main_game_settime")
                .GetComponent<engine::Text>()
                ->text(),
            "")
      << "the steps after the failure did not run";
  run.test.StepSeconds(1.0f);
  EXPECT_FALSE(run.root().loadingScene) << "no overlay is left over the lobby";
}

TEST(LobbyStartTest, WithoutTheAppRootTheStartFailureNamesIt) {
  LobbyRun run;
  testing_support::LogCapture log;
  run.OpenLobby();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error,
                           "MainControl.Start failed: std::runtime_error: the app root"));
}

}  // namespace
