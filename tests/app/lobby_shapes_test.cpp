#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "app/gate/parent_auth.h"
#include "app/root/central_control.h"
#include "engine/core/game_object.h"
#include "engine/core/screen.h"
#include "engine/platform/prefs.h"
#include "engine/render/canvas.h"
#include "engine/render/text.h"
#include "lobby_run.h"
#include "services/language/language_catalog.h"
#include "services/language/language_fonts.h"
#include "services/language/language_setting.h"

namespace {

struct Shape {
  int width;
  int height;
};

// An object's rectangle in screen pixels.
struct ScreenBox {
  float left, bottom, right, top;
  bool Overlaps(const ScreenBox& other) const {
    return left < other.right && other.left < right && bottom < other.top && other.bottom < top;
  }
};

ScreenBox BoxOf(const engine::GameObject& object) {
  engine::Vec3 corners[4];
  object.transform().GetWorldCorners(corners);
  engine::Canvas* canvas = object.GetComponentInParent<engine::Canvas>()->rootCanvas();
  const engine::Vec2 a = canvas->WorldToScreen(corners[0]);
  const engine::Vec2 b = canvas->WorldToScreen(corners[2]);
  return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

const Shape kShapes[] = {{1000, 1000}, {1330, 1000}, {1920, 1080}, {2400, 1000}};

std::string Named(Shape shape) {
  return std::to_string(shape.width) + "x" + std::to_string(shape.height);
}

TEST(LobbyShapeTest, TheBackdropCoversTheWindowAndTheTopRowLeavesTheCardsFree) {
  for (Shape shape : kShapes) {
    SCOPED_TRACE(Named(shape));
    lobby_testing::LobbyRun run;
    run.MakeRoot();
    engine::Screen::SetSize(shape.width, shape.height);
    run.OpenLobby();
    run.test.Step();
    const ScreenBox sky = BoxOf(run.Find("Canvas/Background"));
    EXPECT_LE(sky.left, 0);
    EXPECT_LE(sky.bottom, 0);
    EXPECT_GE(sky.right, shape.width);
    EXPECT_GE(sky.top, shape.height);
    for (const char* button : {"Canvas/UI/CityButton", "Canvas/UI/ChangeClockButton"})
      for (int card = 0; card < lobby_testing::LobbyRun::kCardCount; ++card)
        EXPECT_FALSE(BoxOf(run.Find(button)).Overlaps(BoxOf(run.Card(card))))
            << button << " over card " << card;
  }
}

TEST(LobbyShapeTest, TheWholeParentGateIsOnScreenAtEveryShape) {
  for (Shape shape : kShapes) {
    SCOPED_TRACE(Named(shape));
    lobby_testing::LobbyRun run;
    run.MakeRoot();
    engine::Screen::SetSize(shape.width, shape.height);
    run.OpenLobby();
    run.root().parentAuth()->readyAuth(nullptr);
    run.test.StepSeconds(1.5f);
    for (const char* part :
         {"CentralControl/AuthParent/PopUp", "CentralControl/AuthParent/PopUp/CloseButton",
          "CentralControl/AuthParent/PopUp/Numbers"}) {
      const ScreenBox box = BoxOf(run.Find(part));
      EXPECT_GE(box.left, 0) << part;
      EXPECT_GE(box.bottom, 0) << part;
      EXPECT_LE(box.right, shape.width) << part;
      EXPECT_LE(box.top, shape.height) << part;
    }
  }
}

TEST(LobbyShapeTest, TheWidestJapaneseWordsStayInsideTheirBoxAtEveryShape) {
  for (Shape shape : kShapes) {
    SCOPED_TRACE(Named(shape));
    lobby_testing::LobbyRun run;
    engine::Prefs::SetInt(LanguageCatalog::kLanguagePref, LanguageCatalog::ByCode("ja").Index);
    run.MakeRoot();
    engine::Screen::SetSize(shape.width, shape.height);
    run.OpenLobby();
    LanguageSetting::initJsonTranslationFile();
    LanguageFonts::ApplyScene();
    ParentAuth& gate = *run.root().parentAuth();
    gate.readyAuth(nullptr);
    run.test.StepSeconds(1.5f);
    const std::string words = ParentAuth::GateWord(3) + ParentAuth::GateSeparator() +
                              ParentAuth::GateWord(6) + ParentAuth::GateSeparator() +
                              ParentAuth::GateWord(9);
    ASSERT_EQ(words, "さん、ろく、きゅう");
    gate.parentalCheck->SetText(words);
    run.test.Step();
    const engine::TextLayout& layout = gate.parentalCheck->layout();
    EXPECT_TRUE(layout.fits);
    // Inside their rectangle, which is 560 wide in a box of about 630: a margin either side.
    EXPECT_LE(gate.parentalCheck->transform().rect().width, 570.0f);
  }
}

}  // namespace
