#include <gtest/gtest.h>

#include "app/lobby/main_control.h"
#include "engine/render/scroll_rect.h"
#include "lobby_run.h"

using lobby_testing::LobbyRun;

namespace {

class LobbyScrollMemoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* scene : {"StopTheClock", "City", "SettingScene"})
      LobbyRun::RegisterStandIn(scene);
    run.Boot();
  }
  float ListPosition() { return run.gameList().horizontalNormalizedPosition(); }
  // Drags the list to the left by `units` canvas units (pixels here).
  void DragList(float units) { run.pointer.Drag({1400, 500}, {1400 - units, 500}, 8); }

  LobbyRun run;
};

TEST_F(LobbyScrollMemoryTest, FirstVisitOpensAtTheAuthoredPosition) {
  EXPECT_FALSE(MainControl::hasSavedScroll);
  EXPECT_FLOAT_EQ(ListPosition(), 0.0f);
  run.test.Step(3);
  EXPECT_FLOAT_EQ(ListPosition(), 0.0f);
}

TEST_F(LobbyScrollMemoryTest, AGameExitIsRememberedAndComesBackOneFrameAfterTheLobbyStarts) {
  DragList(900);
  const float left = ListPosition();
  ASSERT_GT(left, 0.2f) << "the drag moved the list";
  run.Tap(run.Find("Canvas/Scroll View/Content/StopTheClock"));
  ASSERT_EQ(run.ActiveScene(), "StopTheClock");
  EXPECT_TRUE(MainControl::hasSavedScroll);
  EXPECT_FLOAT_EQ(MainControl::savedScrollPosition.x, left);

  run.OpenLobby();
  EXPECT_FLOAT_EQ(ListPosition(), 0.0f) << "not yet in the lobby's first frame";
  run.test.Step();
  EXPECT_NEAR(ListPosition(), left, 1e-4f);
  EXPECT_TRUE(MainControl::hasSavedScroll) << "a restore keeps the saved value";
}

TEST_F(LobbyScrollMemoryTest, LeavingForTheSettingsDoesNotSave) {
  DragList(600);
  const float atCityExit = ListPosition();
  run.Tap(run.Find("Canvas/UI/CityButton"));
  ASSERT_EQ(run.ActiveScene(), "City");
  run.OpenLobby();
  run.test.StepSeconds(1.0f);  // the overlay closes and lets presses through again

  DragList(-400);
  ASSERT_NE(ListPosition(), atCityExit);
  run.Tap(run.Find("Canvas/UI/SettingButton"));
  run.control().updateActionParent();  // the adult passed the gate
  run.test.Step();
  ASSERT_EQ(run.ActiveScene(), "SettingScene");
  EXPECT_FLOAT_EQ(MainControl::savedScrollPosition.x, atCityExit);

  run.OpenLobby();
  run.test.Step();
  EXPECT_NEAR(ListPosition(), atCityExit, 1e-4f);
}

TEST(LobbyScrollMemoryRunTest, ANewRunForgetsThePosition) {
  {
    LobbyRun first;
    LobbyRun::RegisterStandIn("City");
    first.Boot();
    first.Tap(first.Find("Canvas/UI/CityButton"));
    ASSERT_TRUE(MainControl::hasSavedScroll);
  }
  LobbyRun second;
  EXPECT_FALSE(MainControl::hasSavedScroll);
}

}  // namespace
