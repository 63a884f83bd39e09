#include "games/time_puzzle_main/time_puzzle_main.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/music/central_bgm_control.h"
#include "app/root/central_control.h"
#include "app/root/central_control_object.h"
#include "engine/audio/audio_source.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics2d/collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/platform/prefs.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "games/time_puzzle_main/time_puzzle_main_scene.h"
#include "main/scene_registry.h"
#include "services/language/language_catalog.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

// One run of the app from the app root into the puzzle picker.
class Session {
 public:
  Session() : pointer(test) {
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    engine::Prefs::SetInt("Language", LanguageCatalog::ByCode("en").Index);
    RegisterGameScenes();
    engine::SceneManager::Register("Boot", [] { BuildCentralControl(); });
    test.runtime().LoadSceneNow("Boot");
    OpenPicker();
  }

  void OpenPicker() {
    test.runtime().LoadSceneNow(kTimePuzzleMainSceneName);
    test.Step();
    picker = GameObject::Find("Canvas")->GetComponent<TimePuzzleMain>();
  }

  // Steps until the strip has eased into place; a lift starts the easing at the next frame.
  bool Settle() {
    test.Step(2);
    for (int frame = 0; frame < 120 && picker->animationLock; ++frame) test.Step();
    return !picker->animationLock;
  }

  engine::Vec2 ScreenOf(const engine::Transform& t) const {
    return engine::Camera::main()->WorldToScreenPoint(t.position()).xy();
  }
  engine::Transform& Design(std::size_t i) const { return picker->button[i]->transform(); }
  std::string Scene() const { return engine::SceneManager::GetActiveScene().name(); }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer;
  TimePuzzleMain* picker = nullptr;
};

TEST(TimePuzzleMainTest, ATapOnTheCentredDesignOpensItsPuzzle) {
  Session game;
  ASSERT_TRUE(game.Settle());
  game.pointer.Tap(game.ScreenOf(game.Design(0)));
  game.test.Step(2);
  EXPECT_EQ(TimePuzzleMain::puzzleConfig, "Sky");
  EXPECT_EQ(game.Scene(), "TimePuzzle");
}

TEST(TimePuzzleMainTest, OpeningAPuzzleStopsTheMusic) {
  Session game;
  CentralBGMControl* music = CentralControl::Instance()->CentralBGM();
  ASSERT_NE(music, nullptr);
  music->SetEnabled(true);  // as the splash does on its way to the lobby
  game.test.Step();
  ASSERT_TRUE(music->gameAudio && music->gameAudio->isPlaying()) << "the main music plays";
  ASSERT_TRUE(game.Settle());
  game.pointer.Tap(game.ScreenOf(game.Design(0)));
  game.test.Step(2);
  EXPECT_EQ(game.Scene(), "TimePuzzle");
  EXPECT_FALSE(music->gameAudio->isPlaying());
}

TEST(TimePuzzleMainTest, ATouchThatMovesScrollsTheStripAndOpensNothing) {
  Session game;
  ASSERT_TRUE(game.Settle());
  const engine::Vec2 start = game.ScreenOf(game.Design(0));
  game.pointer.Drag(start, start + engine::Vec2{-300, 0}, 6);
  game.test.Step(2);
  EXPECT_EQ(game.Scene(), kTimePuzzleMainSceneName);
  EXPECT_TRUE(TimePuzzleMain::puzzleConfig.empty());
  // The strip settles on the design that came nearest the centre, which alone can be tapped.
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.picker->minButtonNum, 1);
  EXPECT_EQ(game.picker->button[1]->tag(), "HitZone");
  EXPECT_NE(game.picker->button[0]->tag(), "HitZone");
  game.pointer.Tap(game.ScreenOf(game.Design(0)));
  game.test.Step(2);
  EXPECT_EQ(game.Scene(), kTimePuzzleMainSceneName);
  // Every lift settles the strip again before the next touch counts.
  ASSERT_TRUE(game.Settle());
  game.pointer.Tap(game.ScreenOf(game.Design(1)));
  game.test.Step(2);
  EXPECT_EQ(TimePuzzleMain::puzzleConfig, "Garden");
}

TEST(TimePuzzleMainTest, TheStripMovesTwoHundredAnchoredUnitsPerWorldUnitOfTheFinger) {
  Session game;
  ASSERT_TRUE(game.Settle());
  const float before = game.picker->panel->transform().anchoredPosition().x;
  game.picker->updateStartMove({1.0f, 0.0f});
  game.picker->updateStayMove({1.1f, 0.0f});
  EXPECT_NEAR(game.picker->panel->transform().anchoredPosition().x - before, 20.0f, 1e-3f);
}

TEST(TimePuzzleMainTest, TouchesWhileTheStripSettlesMoveNothing) {
  Session game;
  ASSERT_TRUE(game.picker->animationLock);
  const float before = game.picker->panel->transform().anchoredPosition().x;
  game.picker->updateStartMove({0.0f, 0.0f});
  game.picker->updateStayMove({2.0f, 0.0f});
  EXPECT_EQ(game.picker->panel->transform().anchoredPosition().x, before);
}

TEST(TimePuzzleMainTest, ADesignBeyondThirtyWorldUnitsWrapsOneStripLengthTheOtherWay) {
  Session game;
  ASSERT_TRUE(game.Settle());
  TimePuzzleMain& picker = *game.picker;
  const float length = static_cast<float>(picker.bttnDistance * picker.bttnLength);
  const float centre = picker.center->transform().position().x;
  struct Case {
    float worldOffset;
    float shift;
  };
  for (const Case& c :
       {Case{-30.5f, length}, Case{30.5f, -length}, Case{-29.5f, 0.0f}, Case{29.5f, 0.0f}}) {
    SCOPED_TRACE(c.worldOffset);
    engine::Transform& design = game.Design(0);
    design.SetPosition({centre + c.worldOffset, design.position().y, 0});
    const float before = design.localPosition().x;
    picker.WrapPass();
    EXPECT_NEAR(design.localPosition().x - before, c.shift, 1e-2f);
  }
}

TEST(TimePuzzleMainTest, OfTwoDesignsAsNearTheCentreTheLaterOneIsCentred) {
  Session game;
  TimePuzzleMain& picker = *game.picker;
  picker.distance.assign(picker.button.size(), 100.0f);
  picker.distance[1] = 3.0f;
  picker.distance[2] = 3.0f;
  EXPECT_EQ(picker.NearestButton(), 2);
}

TEST(TimePuzzleMainTest, ComingBackTheStripStartsWithTheFirstDesignCentred) {
  Session game;
  const engine::Vec2 start = game.ScreenOf(game.Design(0));
  ASSERT_TRUE(game.Settle());
  game.pointer.Drag(start, start + engine::Vec2{-300, 0}, 6);
  ASSERT_TRUE(game.Settle());
  game.OpenPicker();
  ASSERT_TRUE(game.Settle());
  EXPECT_EQ(game.picker->minButtonNum, 0);
  EXPECT_NEAR(game.picker->panel->transform().anchoredPosition().x, 0.0f, 1.0f);
}

}  // namespace
