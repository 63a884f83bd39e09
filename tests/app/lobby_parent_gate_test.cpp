#include <gtest/gtest.h>

#include <string>

#include "app/lobby/main_control.h"
#include "app/root/central_control.h"
#include "engine/platform/app_info.h"
#include "lobby_run.h"
#include "support/log_capture.h"

using lobby_testing::LobbyRun;

namespace {

constexpr const char* kGooglePlay =
    "https://play.google.com/store/apps/details?id=com.horlune.moreapps";

TEST(LobbyMoreAppsTest, TheInstallingStoreChoosesTheStorePage) {
  struct Case {
    std::string installer;
    std::string link;
  };
  for (const Case& c : {Case{"", kGooglePlay}, Case{"com.android.vending", kGooglePlay},
                        Case{"org.fdroid.fdroid", kGooglePlay},
                        Case{"com.amazon.venezia", "amzn://apps/android?asin=B0HORLUNE0"}}) {
    SCOPED_TRACE("installer \"" + c.installer + "\"");
    LobbyRun run;
    engine::AppInfo::SetInstallerPackage(c.installer);
    run.Boot();
    run.Tap(run.Find("Canvas/UI/MoreAppsButton"));
    EXPECT_EQ(run.control().currentState, MainControl::kMoreAppsRequest);
    EXPECT_TRUE(run.openedLinks.empty()) << "nothing opens before the gate is passed";
    run.control().updateActionParent();
    EXPECT_EQ(run.openedLinks, std::vector<std::string>{c.link});
    EXPECT_EQ(run.ActiveScene(), "MainScene");
  }
}

TEST(LobbyMoreAppsTest, ALinkTheDesktopRefusesIsReported) {
  LobbyRun run;
  run.linksSucceed = false;
  run.Boot();
  testing_support::LogCapture log;
  run.Tap(run.Find("Canvas/UI/MoreAppsButton"));
  run.control().updateActionParent();
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, kGooglePlay));
}

TEST(LobbySettingsTest, APassedGateOpensTheSettingsSceneUnderTheOverlay) {
  LobbyRun run;
  LobbyRun::RegisterStandIn("SettingScene");
  run.Boot();
  const float badgeY = CentralControl::playerProfile->transform().localPosition().y;
  run.Tap(run.Find("Canvas/UI/SettingButton"));
  EXPECT_EQ(run.control().currentState, MainControl::kSettingsRequest);
  EXPECT_EQ(run.ActiveScene(), "MainScene") << "nothing opens before the gate is passed";
  run.control().updateActionParent();
  run.test.Step();
  EXPECT_EQ(run.ActiveScene(), "SettingScene");
  EXPECT_TRUE(run.root().loadingScene);
  EXPECT_TRUE(run.openedLinks.empty());
  run.test.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(CentralControl::playerProfile->transform().localPosition().y, badgeY + 600);
}

TEST(LobbySettingsTest, AnUnknownRequestOpensNothing) {
  LobbyRun run;
  LobbyRun::RegisterStandIn("SettingScene");
  run.Boot();
  run.control().currentState = 5;
  run.control().updateActionParent();
  run.test.Step();
  EXPECT_EQ(run.ActiveScene(), "MainScene");
  EXPECT_TRUE(run.openedLinks.empty());
}

}  // namespace
