#include <gtest/gtest.h>

#include <string>

#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "services/language/language_setting.h"
#include "services/ui/near_square_canvas_fit.h"
#include "settings_run.h"

namespace {

struct Shape {
  int width;
  int height;
};

struct PopUp {
  const char* name;
  void (*open)(MainSettings&);
  MainSettings::Pop state;
};

const PopUp kPopUps[] = {
    {"profile form", [](MainSettings& s) { s.AddNewProfile(); }, MainSettings::kProfileForm},
    {"removal question", [](MainSettings& s) { s.HandleProfileDeleteButtonClick(nullptr); },
     MainSettings::kProfilePage},
    {"message", [](MainSettings& s) { s.DisplayErrorPanel("Something went wrong."); },
     MainSettings::kProfilePage},
};

TEST(SettingsPopUpTest, TheBackButtonUnderEveryPopUpTakesNoTapOnAnyShape) {
  for (Shape shape : {Shape{1000, 1000}, Shape{1330, 1000}, Shape{1920, 1080}, Shape{2400, 1000}}) {
    for (const PopUp& popUp : kPopUps) {
      SCOPED_TRACE(std::string(popUp.name) + " at " + std::to_string(shape.width) + "x" +
                   std::to_string(shape.height));
      settings_testing::SettingsRun run;
      NearSquareCanvasFit::Install();
      run.lobby.Boot();
      engine::Screen::SetSize(shape.width, shape.height);
      run.OpenSettings();
      MainSettings& screen = run.screen();
      screen.OpenProfileTab();
      popUp.open(screen);
      run.lobby.test.Step();
      ASSERT_EQ(screen.currentPop, popUp.state);

      run.Tap("Canvas/Screen/TopBar/BackButton");
      EXPECT_EQ(screen.currentPop, popUp.state);
      EXPECT_TRUE(screen.popUpPanels->activeSelf());
      EXPECT_EQ(run.lobby.ActiveScene(), "SettingScene");
    }
  }
}

}  // namespace
