#include <gtest/gtest.h>

#include "app/lobby/clock_choice_panel.h"
#include "app/lobby/main_control.h"
#include "services/player/game_user_manager.h"
#include "services/player/profile_file.h"
#include "app/root/central_control.h"
#include "engine/json/strict_reader.h"
#include "engine/render/image.h"
#include "engine/render/sprites.h"
#include "lobby_run.h"
#include "support/file_reading.h"

using lobby_testing::LobbyRun;

namespace {

class LobbyClockChoiceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    run.MakeRoot();
    GameUserManager::Player().clockUI = 3;
    run.OpenLobby();
  }
  // Which entries carry the selected background and a visible tick.
  void ExpectOnlyMarked(int face) {
    MainControl& control = run.control();
    engine::GameObject* entries =
        control.changeClockPanel->FindChild("ClockScroll/Viewport/Content");
    ASSERT_EQ(entries->childCount(), control.totalClockCount);
    for (int i = 0; i < control.totalClockCount; ++i) {
      SCOPED_TRACE("entry " + std::to_string(i));
      engine::GameObject* entry = entries->GetChild(i);
      const bool selected = i + 1 == face;
      EXPECT_EQ(entry->GetComponent<engine::Image>()->sprite(),
                control.changeClockSprite[selected]);
      EXPECT_EQ(entry->FindChild("Tick")->activeSelf(), selected);
    }
    EXPECT_EQ(
        run.Find("Canvas/UI/ChangeClockButton/ClockFace").GetComponent<engine::Image>()->sprite(),
        engine::Sprites::Load(MainControl::ClockPicturePath(face)));
  }
  int StoredClockFace() {
    auto file = engine::json::ParseStrict(testing_support::ReadFile(ProfileFile::Path()));
    return file["players"][GameUserManager::selectedProfileIndex()]["clockUI"].get<int>();
  }

  LobbyRun run;
};

TEST_F(LobbyClockChoiceTest, FaceThreeOfFiveMarksOnlyTheThirdEntry) {
  ASSERT_GE(run.control().totalClockCount, 5);
  ASSERT_NE(run.control().changeClockSprite[0], run.control().changeClockSprite[1]);
  ExpectOnlyMarked(3);
}

TEST_F(LobbyClockChoiceTest, ThePanelsCardIsReadWhenThePanelFirstOpens) {
  engine::Image* card =
      run.control().changeClockPanel->FindChild("Card")->GetComponent<engine::Image>();
  EXPECT_EQ(card->sprite(), nullptr);
  EXPECT_EQ(engine::Sprites::InMemory(kClockChoiceCard), nullptr);
  run.Tap(run.Find("Canvas/UI/ChangeClockButton"));
  ASSERT_NE(card->sprite(), nullptr);
  EXPECT_EQ(card->sprite(), engine::Sprites::InMemory(kClockChoiceCard));
}

TEST_F(LobbyClockChoiceTest, PickingAFaceSavesItAndKeepsThePanelOpen) {
  run.Tap(run.Find("Canvas/UI/ChangeClockButton"));
  EXPECT_TRUE(run.control().changeClockPanel->activeSelf());
  EXPECT_EQ(run.root().SceneLabel, SceneLabelEnum::MAIN_CHANGECLOCK);
  EXPECT_FALSE(CentralControl::playerProfile->activeSelf()) << "the badge hides at once";

  run.Tap(run.ClockEntry(5));
  EXPECT_EQ(GameUserManager::Player().clockUI, 5);
  EXPECT_EQ(StoredClockFace(), 5);
  ExpectOnlyMarked(5);
  EXPECT_TRUE(run.control().changeClockPanel->activeSelf());

  run.Tap(run.Find("Canvas/ChangeClockPanel/CloseButton"));
  EXPECT_FALSE(run.control().changeClockPanel->activeSelf());
  EXPECT_EQ(run.root().SceneLabel, SceneLabelEnum::MAIN_LOBBY);
  EXPECT_TRUE(CentralControl::playerProfile->activeSelf());
}

TEST_F(LobbyClockChoiceTest, TheOpenPanelKeepsTheCardsBehindItFromPresses) {
  LobbyRun::RegisterStandIn("ExploreTheClock");
  const engine::Vec2 card = run.ScreenCentre(run.Card(0));
  run.control().OpenChangeClockPanel();
  run.test.Step();
  run.pointer.Tap({card.x, card.y});
  run.test.Step();
  EXPECT_EQ(run.ActiveScene(), "MainScene");
}

TEST_F(LobbyClockChoiceTest, AFaceWithoutAPictureLeavesTheButtonEmpty) {
  run.control().UpdateClockUI(run.control().totalClockCount + 1);
  EXPECT_EQ(
      run.Find("Canvas/UI/ChangeClockButton/ClockFace").GetComponent<engine::Image>()->sprite(),
      nullptr);
  ExpectOnlyMarked(run.control().totalClockCount + 1);
}

}  // namespace
