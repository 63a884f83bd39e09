#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "city/city_control_manager.h"
#include "city/city_record.h"
#include "city/coin_count_down.h"
#include "city/items_move.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/platform/prefs.h"
#include "engine/render/button.h"
#include "engine/render/image.h"
#include "engine/render/scroll_rect.h"
#include "engine/render/text.h"
#include "services/player/game_user_manager.h"
#include "support/city_run.h"

namespace {

using testing_support::CityRun;

void SetCardPrice(CityRun& run, const std::string& card, int price) {
  run.Card(card).GetChild(3)->GetChild(1)->GetComponent<engine::Text>()->SetText(
      std::to_string(price));
}

// What the coin pill shows each frame until the count-down has ended.
std::vector<std::string> CountDownFrames(CityRun& run) {
  std::vector<std::string> shown;
  const engine::Text& pill = *run.city().coinTopText;
  for (int frame = 0; frame < 600 && run.city().countDownLeft > 0; ++frame) {
    run.test.Step();
    if (shown.empty() || shown.back() != pill.text()) shown.push_back(pill.text());
  }
  return shown;
}

// The coins as written in the profile file, read back as the next start would.
std::int32_t CoinsOnDisk() {
  GameUserManager::LoadUserProgressData();
  return GameUserManager::Player().coinEarn;
}

TEST(CityShop, APriceEqualToTheCoinsBuysAndOneCoinMoreIsRefused) {
  CityRun run({.coins = 20});
  run.Enter();
  run.city().OpenShop();
  run.city().PurchaseHouse(&run.Card("House_01"));
  EXPECT_TRUE(run.city().isBuying);
  EXPECT_TRUE(run.Item("House_01").activeSelf());
  EXPECT_FALSE(run.city().insufficientCoinPanel->activeSelf());
  run.Mover("House_01").CancelButton();

  SetCardPrice(run, "House_02", 21);
  run.city().OpenShop();
  run.city().PurchaseHouse(&run.Card("House_02"));
  EXPECT_FALSE(run.city().isBuying);
  EXPECT_FALSE(run.Item("House_02").activeSelf());
  EXPECT_TRUE(run.city().insufficientCoinPanel->activeSelf());
  EXPECT_EQ(run.city().totalCoin, 20);
  EXPECT_FALSE(city_record::Owns(GameUserManager::Player(), "House", "House_02"));
}

TEST(CityShop, TheCountDownTakesItsStepsAndLandsOnThePrice) {
  struct Case {
    int price;
    std::size_t steps;
  };
  // 600: 2 of 100, 36 of 10, 11 of 2, 18 of 1; 55: 1 of 10, 13 of 2, 19 of 1.
  for (const Case& c : {Case{600, 67}, Case{55, 33}, Case{0, 0}}) {
    CityRun run({.coins = 1000});
    run.Enter();
    SetCardPrice(run, "House_03", c.price);
    run.city().PurchaseHouse(&run.Card("House_03"));
    run.Mover("House_03").ConfirmButton();
    // The coins are the child's no longer the moment the placement is confirmed.
    EXPECT_EQ(run.city().totalCoin, 1000 - c.price) << c.price;
    EXPECT_EQ(GameUserManager::Player().coinEarn, 1000 - c.price) << c.price;
    std::vector<std::string> frames = CountDownFrames(run);
    if (c.steps == 0) {
      EXPECT_EQ(run.city().coinTopText->text(), "1000");
      EXPECT_FALSE(run.city().coinTopDeductText->gameObject().activeSelf());
    } else {
      EXPECT_EQ(frames.size(), c.steps) << c.price;
      EXPECT_EQ(frames.back(), std::to_string(1000 - c.price));
    }
    EXPECT_EQ(CoinsOnDisk(), 1000 - c.price) << c.price;
  }
}

TEST(CityShop, CountDownStepsShrinkAsTheRestGetsSmall) {
  const int cases[][2] = {{600, 100}, {500, 100}, {499, 10}, {50, 10}, {49, 2},
                          {20, 2},    {19, 1},    {1, 1},    {0, 0}};
  for (const auto& c : cases) EXPECT_EQ(CoinCountDownStep(c[0]), c[1]) << c[0];
}

TEST(CityShop, LeavingDuringTheCountDownKeepsTheCoinsPaidAndTheHouseOwned) {
  CityRun run({.coins = 1000});
  run.Enter();
  SetCardPrice(run, "House_04", 600);
  run.city().PurchaseHouse(&run.Card("House_04"));
  run.Mover("House_04").ConfirmButton();
  run.test.Step(3);
  ASSERT_GT(run.city().countDownLeft, 0);
  run.Leave();
  EXPECT_EQ(engine::SceneManager::GetActiveScene().name(), CityControlManager::kLobbyScene);
  GameUserManager::LoadUserProgressData();
  EXPECT_EQ(GameUserManager::Player().coinEarn, 400);
  EXPECT_TRUE(city_record::Owns(GameUserManager::Player(), "House", "House_04"));
}

TEST(CityShop, ASecondPurchaseDuringTheCountDownIsCheckedAgainstWhatIsLeft) {
  CityRun run({.coins = 100});
  run.Enter();
  SetCardPrice(run, "House_05", 80);
  SetCardPrice(run, "House_06", 30);
  run.city().PurchaseHouse(&run.Card("House_05"));
  run.Mover("House_05").ConfirmButton();
  run.test.Step();
  ASSERT_GT(run.city().countDownLeft, 0);
  run.city().PurchaseHouse(&run.Card("House_06"));
  EXPECT_TRUE(run.city().insufficientCoinPanel->activeSelf());
  EXPECT_FALSE(run.Item("House_06").activeSelf());
  CountDownFrames(run);
  EXPECT_EQ(run.city().coinTopText->text(), "20");
  EXPECT_EQ(CoinsOnDisk(), 20);
}

TEST(CityShop, OwnedCardsAreSortedLastWithTheirSoldMarkAndCannotBeBought) {
  CityRun run({.coins = 100});
  run.Enter();
  run.BuyAndConfirm("Deco_01", 3.0f);
  run.BuyAndConfirm("Char_02");
  run.test.StepSeconds(2.0f);
  run.Leave();
  GameUserManager::LoadUserProgressData();
  run.Enter();
  for (const char* name : {"Deco_01", "Char_02"}) {
    engine::GameObject& card = run.Card(name);
    EXPECT_EQ(card.GetSiblingIndex(), card.parent()->childCount() - 1) << name;
    EXPECT_TRUE(card.GetChild(4)->GetComponent<engine::Image>()->enabled()) << name;
    EXPECT_FALSE(card.GetComponent<engine::Button>()->interactable()) << name;
  }
  EXPECT_EQ(run.Card("Deco_00").GetSiblingIndex(), 0);
}

TEST(CityShop, AStoredTabIsChosenAtStartAndAChoiceIsStoredAtOnce) {
  CityRun run({});
  engine::Prefs::SetInt(CityControlManager::kShopPanelChoicesKey, 2);
  run.Enter();
  EXPECT_EQ(run.city().selectedChoices, 2);
  EXPECT_TRUE(run.city().shopPanelScroll[2]->gameObject().activeSelf());
  EXPECT_FALSE(run.city().shopPanelScroll[0]->gameObject().activeSelf());
  run.city().OpenShop();
  run.test.Step();
  run.TapUi(run.city().shopPanelChoices[3]->gameObject());
  EXPECT_EQ(engine::Prefs::GetInt(CityControlManager::kShopPanelChoicesKey), 3);
  EXPECT_TRUE(run.city().shopPanelScroll[3]->gameObject().activeSelf());
}

TEST(CityShop, TheShopDoesNotOpenWhileABoughtItemWaitsForItsPlace) {
  CityRun run({.coins = 100});
  run.Enter();
  run.city().PurchaseHouse(&run.Card("House_01"));
  ASSERT_FALSE(run.city().shop->activeSelf());
  run.city().OpenShop();
  EXPECT_FALSE(run.city().shop->activeSelf());
}

}  // namespace
