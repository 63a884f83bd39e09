#include <gtest/gtest.h>

#include "city/camera_move.h"
#include "city/city_control_manager.h"
#include "city/city_record.h"
#include "city/items_move.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/slider.h"
#include "services/player/game_user_manager.h"
#include "support/city_run.h"

namespace {

using testing_support::CityRun;

bool Interactable(const engine::Ref<engine::Button>& button) {
  return button->interactable() && button->enabled();
}

void TapDialog(CityRun& run) {
  run.TapUi("TutorialCanvas/TutorialPanel/Dialog");
}

void TapTick(CityRun& run, const char* item) {
  engine::GameObject& tick = *run.Item(item).GetChild(0)->FindChild("Confirm");
  run.pointer.Tap(CityRun::ScreenOf(tick.transform().position()));
}

std::string SceneName() {
  return engine::SceneManager::GetActiveScene().name();
}

TEST(CityTutorial, AFirstVisitIsWalkedFromTheWelcomeToTheEndAndRemembered) {
  CityRun run({.firstVisit = true});
  run.Enter();
  CityControlManager& city = run.city();
  ASSERT_TRUE(city.isTutorial);
  EXPECT_EQ(city.tutorialProgress, 1);
  EXPECT_TRUE(city.tutorialPanel->activeSelf());
  EXPECT_TRUE(run.camera().isStart);
  city.backHome();
  run.test.Step(2);
  EXPECT_EQ(SceneName(), "City");

  TapDialog(run);
  EXPECT_EQ(city.tutorialProgress, 1);
  EXPECT_TRUE(city.tutorialHand[0]->activeSelf());

  run.TapUi("HudCanvas/ShopButton");
  EXPECT_EQ(city.tutorialProgress, 2);
  ASSERT_TRUE(city.shop->activeSelf());
  EXPECT_FALSE(Interactable(city.shopPanelChoices[1]));
  EXPECT_FALSE(Interactable(city.closeShopButton));
  EXPECT_FALSE(run.Card("House_01").GetComponent<engine::Button>()->interactable());
  EXPECT_FALSE(run.camera().isStart);

  run.TapUi(run.Card("House_00"));
  run.test.Step(2);
  EXPECT_FALSE(city.tutorialPanel->activeSelf());
  EXPECT_TRUE(run.Mover("House_00").isEdit);
  TapTick(run, "House_00");
  EXPECT_EQ(city.tutorialProgress, 3);
  EXPECT_TRUE(city_record::Owns(GameUserManager::Player(), "House", "House_00"));
  EXPECT_TRUE(city.tutorialHand[2]->activeSelf());
  EXPECT_TRUE(run.camera().isStart);

  run.test.StepSeconds(1.0f);
  run.Hold(run.Item("House_00"), 0.9f);
  EXPECT_EQ(city.tutorialProgress, 4);
  TapTick(run, "House_00");
  EXPECT_EQ(city.tutorialProgress, 5);
  EXPECT_TRUE(city.tutorialHighlight[3]->activeSelf());
  EXPECT_FALSE(run.camera().isStart);

  run.camera().minimapSlider->SetValue(0.7f);
  EXPECT_EQ(city.tutorialProgress, 6);
  run.test.StepSeconds(1.1f);
  EXPECT_EQ(city.tutorialProgress, 7);
  EXPECT_TRUE(city.tutorialHighlight[0]->activeSelf());

  TapDialog(run);
  EXPECT_FALSE(city.isTutorial);
  EXPECT_FALSE(city.tutorialPanel->activeSelf());
  EXPECT_EQ(engine::Prefs::GetInt(CityControlManager::kFirstTimeEnterCityKey), 1);
  EXPECT_FALSE(run.camera().isStart);

  // The shop is open to everything now, and the first house is sold.
  run.TapUi("HudCanvas/ShopButton");
  EXPECT_TRUE(Interactable(city.shopPanelChoices[1]));
  EXPECT_TRUE(Interactable(city.closeShopButton));
  EXPECT_TRUE(run.Card("House_00").GetChild(4)->GetComponent<engine::Image>()->enabled());
  EXPECT_FALSE(run.Card("House_00").GetComponent<engine::Button>()->interactable());
}

TEST(CityTutorial, CancellingTheFirstPlacementGoesBackToTheLockedShop) {
  CityRun run({.firstVisit = true});
  run.Enter();
  run.city().OpenShop();
  run.city().PurchaseHouse(&run.Card("House_00"));
  run.test.Step(2);
  run.Mover("House_00").CancelButton();
  EXPECT_EQ(run.city().tutorialProgress, 2);
  EXPECT_TRUE(run.city().shop->activeSelf());
  EXPECT_TRUE(run.city().tutorialPanel->activeSelf());
  EXPECT_TRUE(run.city().tutorialHand[1]->activeSelf());
  EXPECT_FALSE(Interactable(run.city().closeShopButton));
  EXPECT_EQ(run.city().totalCoin, 0);
}

TEST(CityTutorial, TapsOnThePanelRepeatAStepThatWaitsForTheChild) {
  CityRun run({.firstVisit = true});
  run.Enter();
  for (int step : {2, 3, 4, 5}) {
    run.city().tutorialProgress = step;
    run.city().TutorialProgress();
    run.city().TutorialProgress();
    EXPECT_EQ(run.city().tutorialProgress, step);
  }
}

TEST(CityTutorial, LeavingBeforeTheEndStartsItAgainNextTime) {
  CityRun run({.firstVisit = true});
  run.Enter();
  run.city().OpenShop();
  run.city().PurchaseHouse(&run.Card("House_00"));
  run.test.Step(2);
  run.Mover("House_00").ConfirmButton();
  run.test.StepSeconds(1.0f);
  EXPECT_EQ(engine::Prefs::GetInt(CityControlManager::kFirstTimeEnterCityKey), 0);
  // The app is closed here; the next visit opens with the welcome again.
  GameUserManager::LoadUserProgressData();
  run.test.runtime().LoadSceneNow(CityControlManager::kLobbyScene);
  run.Enter();
  EXPECT_TRUE(run.city().isTutorial);
  EXPECT_EQ(run.city().tutorialProgress, 1);
}

TEST(CityTutorial, ACardOutOfReachLetsTheChildCloseTheShopAndGoHome) {
  CityRun run({.firstVisit = true});
  // The first house was bought on a visit that ended early; the next card costs more than the
  // child has.
  city_record::SetPosition(GameUserManager::Player(), "House", "House_00", {0, 0});
  run.Enter();
  run.TapUi("HudCanvas/ShopButton");
  ASSERT_TRUE(run.city().shop->activeSelf());
  EXPECT_TRUE(run.city().TutorialCardOutOfReach());
  EXPECT_TRUE(Interactable(run.city().closeShopButton));
  run.TapUi(run.Card("House_01"));
  EXPECT_TRUE(run.city().insufficientCoinPanel->activeSelf());
  run.TapUi("ShopCanvas/InsufficientCoins/Card/OkButton");
  run.TapUi(run.city().closeShopButton->gameObject());
  EXPECT_FALSE(run.city().shop->activeSelf());
  run.TapUi("HudCanvas/HomeButton");
  EXPECT_TRUE(run.test.StepUntilScene(CityControlManager::kLobbyScene));
}

// A tutorial that runs again for a child who owns the free house already never makes paying the
// only way on: the child can leave the shop, and the tutorial points at the shop button again.
TEST(CityTutorial, ARestartedTutorialWithTheFreeHouseOwnedNeverForcesAPurchase) {
  for (std::int32_t coins : {0, 25, 500}) {
    SCOPED_TRACE(coins);
    CityRun run({.firstVisit = true, .coins = coins});
    city_record::SetPosition(GameUserManager::Player(), "House", "House_00", {0, 0});
    run.Enter();
    run.TapUi("HudCanvas/ShopButton");
    ASSERT_TRUE(run.city().shop->activeSelf());
    ASSERT_TRUE(Interactable(run.city().closeShopButton));
    run.TapUi(run.city().closeShopButton->gameObject());
    EXPECT_FALSE(run.city().shop->activeSelf());
    EXPECT_EQ(run.city().tutorialProgress, 1);
    EXPECT_TRUE(run.city().tutorialHighlight[1]->activeSelf());
    EXPECT_TRUE(run.city().tutorialHand[0]->activeSelf());
    EXPECT_FALSE(run.city().tutorialHand[1]->activeSelf());
    run.test.Step(2);
    run.TapUi("HudCanvas/HomeButton");
    EXPECT_TRUE(run.test.StepUntilScene(CityControlManager::kLobbyScene));
    EXPECT_EQ(GameUserManager::Player().coinEarn, coins);
  }
}

TEST(CityTutorial, TheHoldHandPointsAtTheHouseWhereTheChildPutIt) {
  for (float dx : {0.0f, 5.0f, -4.0f}) {
    SCOPED_TRACE(dx);
    CityRun run({.firstVisit = true});
    run.Enter();
    run.city().OpenShop();
    run.city().PurchaseHouse(&run.Card("House_00"));
    run.test.Step(2);
    run.DragBy("House_00", dx);
    TapTick(run, "House_00");
    ASSERT_EQ(run.city().tutorialProgress, 3);
    const engine::Vec2 hand = CityRun::ScreenOfUi(*run.city().tutorialHand[2]);
    const engine::Vec2 item = CityRun::ScreenOf(run.Item("House_00").transform().position());
    EXPECT_NEAR(hand.x, item.x, 20.0f);
    EXPECT_NEAR(hand.y, item.y, 40.0f);
  }
}

TEST(CityTutorial, ASecondVisitHasNoTutorial) {
  CityRun run({});
  run.Enter();
  EXPECT_FALSE(run.city().isTutorial);
  EXPECT_FALSE(run.city().tutorialPanel->activeSelf());
  EXPECT_FALSE(run.camera().isStart);
}

}  // namespace
