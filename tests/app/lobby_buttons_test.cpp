#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>

#include "app/lobby/lobby_games.h"
#include "main/game_catalog.h"
#include "app/lobby/main_control.h"
#include "app/root/central_control.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "lobby_run.h"
#include "support/log_capture.h"

using lobby_testing::LobbyRun;
using lobby_testing::LobbyState;

namespace {

void RegisterEveryStandIn() {
  for (const GameEntry& game : GameCatalogEntries()) LobbyRun::RegisterStandIn(std::string(game.scene));
  LobbyRun::RegisterStandIn(std::string(MainControl::kCityScene));
}

// A lobby button, what to do before pressing it, and what its press changes when unlocked.
struct LockCase {
  std::string name;
  std::function<engine::GameObject&(LobbyRun&)> button;
  std::function<void(LobbyRun&)> before;
  std::function<bool(const LobbyState&)> acted;
};

std::vector<LockCase> LockCases() {
  std::vector<LockCase> cases;
  for (int i = 0; i < LobbyRun::kCardCount; ++i) {
    const std::string scene(GameCatalogEntries()[i].scene);
    cases.push_back({"Card" + std::to_string(i) + "_" + scene,
                     [i](LobbyRun& run) -> engine::GameObject& { return run.Card(i); },
                     [i](LobbyRun& run) { run.ScrollToShow(run.Card(i)); },
                     [scene](const LobbyState& s) { return s.scene == scene; }});
  }
  auto ui = [](const char* path) {
    return [path](LobbyRun& run) -> engine::GameObject& { return run.Find(path); };
  };
  auto nothing = [](LobbyRun&) {};
  auto openPanel = [](LobbyRun& run) { run.control().OpenChangeClockPanel(); };
  cases.push_back({"City", ui("Canvas/UI/CityButton"), nothing,
                   [](const LobbyState& s) { return s.scene == "City"; }});
  cases.push_back({"ClockFaceButton", ui("Canvas/UI/ChangeClockButton"), nothing,
                   [](const LobbyState& s) { return s.panelShown; }});
  cases.push_back({"Settings", ui("Canvas/UI/SettingButton"), nothing, [](const LobbyState& s) {
                     return s.currentState == MainControl::kSettingsRequest;
                   }});
  cases.push_back({"MoreApps", ui("Canvas/UI/MoreAppsButton"), nothing, [](const LobbyState& s) {
                     return s.currentState == MainControl::kMoreAppsRequest;
                   }});
  cases.push_back({"ClockEntry5",
                   [](LobbyRun& run) -> engine::GameObject& { return run.ClockEntry(5); },
                   openPanel, [](const LobbyState& s) { return s.clockFace == 5; }});
  cases.push_back({"PanelClose", ui("Canvas/ChangeClockPanel/CloseButton"), openPanel,
                   [](const LobbyState& s) { return !s.panelShown; }});
  return cases;
}

void PrintTo(const LockCase& c, std::ostream* out) {
  *out << c.name;
}

class LobbyLockTest : public ::testing::TestWithParam<LockCase> {};

TEST_P(LobbyLockTest, AButtonDoesNothingWhileCoinsCountUp) {
  const LockCase& c = GetParam();
  LobbyRun run;
  RegisterEveryStandIn();
  run.Boot();
  run.control().currentState = -1;
  c.before(run);
  run.test.Step();
  const LobbyState before = run.State();
  testing_support::LogCapture log;

  CentralControl::animationLock = true;
  run.Tap(c.button(run));
  run.test.StepSeconds(1.0f);
  EXPECT_EQ(run.State(), before);
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);

  CentralControl::animationLock = false;
  run.Tap(c.button(run));
  run.test.Step();
  EXPECT_TRUE(c.acted(run.State())) << "the same press without the lock must act";
}

INSTANTIATE_TEST_SUITE_P(EveryButton, LobbyLockTest, ::testing::ValuesIn(LockCases()),
                         [](const auto& info) { return info.param.name; });

// Where each card leads, the screen state it leaves behind and the direction it hands over.
TEST(LobbyLeaveTest, EachCardOpensItsSceneAndSlidesTheBadgeAway) {
  for (int i = 0; i < LobbyRun::kCardCount; ++i) {
    const GameEntry& game = GameCatalogEntries()[i];
    SCOPED_TRACE(std::string(game.scene) + " card " + std::to_string(i));
    LobbyRun run;
    RegisterEveryStandIn();
    run.Boot();
    run.ScrollToShow(run.Card(i));
    const engine::Vec3 badge = CentralControl::playerProfile->transform().localPosition();

    run.Tap(run.Card(i));
    EXPECT_EQ(run.ActiveScene(), game.scene);
    EXPECT_TRUE(run.root().loadingScene) << "the overlay covers the way out";
    if (game.matchDirection) {
      EXPECT_EQ(run.root().SceneLabel, SceneLabelEnum::MAIN_LOBBY) << "the match sets its own";
      EXPECT_EQ(engine::Prefs::GetInt(MainControl::kMatchDirectionKey, -1), *game.matchDirection);
    } else {
      EXPECT_EQ(run.root().SceneLabel, SceneLabelEnum::GAME);
      EXPECT_FALSE(engine::Prefs::HasKey(MainControl::kMatchDirectionKey));
    }
    run.test.StepSeconds(0.5f);
    EXPECT_FLOAT_EQ(CentralControl::playerProfile->transform().localPosition().y, badge.y + 600);
  }
}

TEST(LobbyLeaveTest, TheMatchDirectionStaysForLaterVisitsUntilAnotherIsChosen) {
  LobbyRun run;
  RegisterEveryStandIn();
  run.Boot();
  run.ScrollToShow(run.Card(7));
  run.Tap(run.Card(7));
  ASSERT_EQ(run.ActiveScene(), MainControl::kMatchScene);
  run.OpenLobby();
  run.test.StepSeconds(1.0f);
  EXPECT_EQ(engine::Prefs::GetInt(MainControl::kMatchDirectionKey),
            GameCatalogEntries()[7].matchDirection);
  run.ScrollToShow(run.Card(6));
  run.Tap(run.Card(6));
  EXPECT_EQ(engine::Prefs::GetInt(MainControl::kMatchDirectionKey, -1),
            GameCatalogEntries()[6].matchDirection);
}

TEST(LobbyLeaveTest, TheCityLeavesTheScreenStateToTheCity) {
  LobbyRun run;
  RegisterEveryStandIn();
  run.Boot();
  run.Tap(run.Find("Canvas/UI/CityButton"));
  EXPECT_EQ(run.ActiveScene(), "City");
  EXPECT_EQ(run.root().SceneLabel, SceneLabelEnum::MAIN_LOBBY);
  EXPECT_TRUE(MainControl::hasSavedScroll);
}

// A way out whose scene this build lacks: an error names it and the lobby stays exactly as it
// was, with no overlay left over it and the badge in place.
struct MissingCase {
  std::string name;
  std::string scene;
  std::function<void(LobbyRun&)> press;
};

void PrintTo(const MissingCase& c, std::ostream* out) {
  *out << c.name;
}

class LobbyMissingSceneTest : public ::testing::TestWithParam<MissingCase> {};

TEST_P(LobbyMissingSceneTest, LogsAndLeavesTheLobbyAsItIs) {
  const MissingCase& c = GetParam();
  if (engine::SceneManager::Exists(c.scene)) {
    GTEST_SKIP() << c.scene << " was registered by an earlier test of this process";
  }
  LobbyRun run;
  run.Boot();
  const LobbyState before = run.State();
  testing_support::LogCapture log;
  c.press(run);
  run.test.StepSeconds(1.0f);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "\"" + c.scene + "\""));
  LobbyState after = run.State();
  after.currentState = before.currentState;
  EXPECT_EQ(after, before);
}

INSTANTIATE_TEST_SUITE_P(
    EveryWayOut, LobbyMissingSceneTest,
    ::testing::Values(MissingCase{"GameCard", "NoSuchGame",
                                  [](LobbyRun& run) {
                                    run.Card(2).SetName("NoSuchGame");
                                    run.Tap(run.Card(2));
                                  }},
                      MissingCase{"MatchCard", "DigitalToAnalog",
                                  [](LobbyRun& run) {
                                    run.ScrollToShow(run.Card(7));
                                    run.Tap(run.Card(7));
                                  }},
                      MissingCase{"City", "City",
                                  [](LobbyRun& run) { run.Tap(run.Find("Canvas/UI/CityButton")); }},
                      MissingCase{"SettingsAfterTheGate", "SettingScene",
                                  [](LobbyRun& run) {
                                    run.Tap(run.Find("Canvas/UI/SettingButton"));
                                    run.control().updateActionParent();
                                  }}),
    [](const auto& info) { return info.param.name; });

}  // namespace
