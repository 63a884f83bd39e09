#include <gtest/gtest.h>

#include <string>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_control_manager.h"
#include "city/city_record.h"
#include "city/items_move.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/canvas.h"
#include "engine/render/slider.h"
#include "engine/render/sprite_renderer.h"
#include "services/player/game_user_manager.h"
#include "support/city_run.h"

namespace {

using testing_support::CityRun;

engine::Color ColourOf(CityRun& run, const std::string& item) {
  return run.Item(item).GetComponent<engine::SpriteRenderer>()->color();
}

constexpr engine::Color kGreen{0, 1, 0, 1};
constexpr engine::Color kRed{1, 0, 0, 1};
constexpr engine::Color kWhite{1, 1, 1, 1};

// Buys `name` and leaves it waiting for its place at the camera's x.
void StartBuying(CityRun& run, const std::string& name) {
  run.city().PurchaseHouse(&run.Card(name));
  run.test.Step(3);
}

TEST(CityPlacing, ABoughtHouseWaitsGreenInTheMiddleAndCancellingCostsNothing) {
  CityRun run({.coins = 50});
  run.Enter();
  StartBuying(run, "House_02");
  EXPECT_EQ(ColourOf(run, "House_02"), kGreen);
  EXPECT_FLOAT_EQ(run.Item("House_02").transform().position().x,
                  run.camera().transform().position().x);
  EXPECT_TRUE(run.Item("House_02").GetChild(0)->activeSelf());
  run.Mover("House_02").CancelButton();
  run.test.Step();
  EXPECT_FALSE(run.Item("House_02").activeSelf());
  EXPECT_EQ(run.city().totalCoin, 50);
  EXPECT_FALSE(run.city().isBuying);
  EXPECT_FALSE(city_record::Owns(GameUserManager::Player(), "House", "House_02"));
}

TEST(CityPlacing, OverlappingHousesTurnRedAndTheConfirmIsRefusedUntilDraggedClear) {
  CityRun run({.coins = 200});
  run.Enter();
  run.BuyAndConfirm("House_01", 0.0f);
  StartBuying(run, "House_02");
  EXPECT_EQ(ColourOf(run, "House_02"), kRed);
  EXPECT_EQ(ColourOf(run, "House_01"), kRed);
  run.Mover("House_02").ConfirmButton();
  EXPECT_TRUE(run.Mover("House_02").isEdit);
  EXPECT_TRUE(run.city().isBuying);
  EXPECT_FALSE(city_record::Owns(GameUserManager::Player(), "House", "House_02"));

  // The child drags it to the right, out of the other house.
  engine::GameObject& house = run.Item("House_02");
  const engine::Vec3 start = house.transform().position();
  run.DragBy("House_02", 4.0f);
  EXPECT_NEAR(house.transform().position().x, start.x + 4, 0.05f);
  EXPECT_EQ(ColourOf(run, "House_02"), kGreen);
  EXPECT_EQ(ColourOf(run, "House_01"), kWhite);
  run.Mover("House_02").ConfirmButton();
  auto stored = city_record::Position(GameUserManager::Player(), "House", "House_02");
  ASSERT_TRUE(stored.has_value());
  EXPECT_NEAR(stored->x, start.x + 4, 0.05f);
}

// A house that a cancelled placement overlapped can be lifted, moved and placed again.
TEST(CityPlacing, ACancelledPlacementOverAHouseLeavesThatHouseFreeToMove) {
  struct Case {
    const char* name;
    bool firstPlacement;
  };
  for (const Case& c : {Case{"a new house", true}, Case{"a moved house", false}}) {
    SCOPED_TRACE(c.name);
    CityRun run({.coins = 200});
    run.Enter();
    run.BuyAndConfirm("House_01", 0.0f);
    if (c.firstPlacement) {
      StartBuying(run, "House_02");
    } else {
      run.BuyAndConfirm("House_02", 8.0f);
      run.test.StepSeconds(2.0f);
      run.Hold(run.Item("House_02"), 0.9f);
      ASSERT_TRUE(run.Mover("House_02").isEdit);
      run.DragBy("House_02", -8.0f);
    }
    ASSERT_EQ(ColourOf(run, "House_01"), kRed);
    ASSERT_TRUE(run.Mover("House_01").isCollide);
    run.Mover("House_02").CancelButton();
    run.test.StepSeconds(1.0f);
    EXPECT_FALSE(run.Mover("House_01").isCollide);
    EXPECT_FALSE(run.Mover("House_02").isCollide);
    EXPECT_FALSE(run.city().isTargetObjectCollide);
    EXPECT_EQ(ColourOf(run, "House_01"), kWhite);

    run.Hold(run.Item("House_01"), 0.9f);
    ASSERT_TRUE(run.Mover("House_01").isEdit);
    run.DragBy("House_01", -4.0f);
    run.Mover("House_01").ConfirmButton();
    EXPECT_FALSE(run.Mover("House_01").isEdit) << "the confirm was refused";
    auto stored = city_record::Position(GameUserManager::Player(), "House", "House_01");
    ASSERT_TRUE(stored.has_value());
    EXPECT_NEAR(stored->x, -4.0f, 0.1f);
  }
}

// The price tag and the tick and cross above a bought item stay clear of the minimap on every
// screen shape, also over the tallest houses.
TEST(CityPlacing, APriceTagIsNeverHiddenUnderTheMinimap) {
  struct Shape {
    int width;
    int height;
  };
  for (Shape shape : {Shape{1600, 900}, Shape{1000, 1000}, Shape{2400, 1000}}) {
    SCOPED_TRACE(std::to_string(shape.width) + "x" + std::to_string(shape.height));
    CityRun run({.coins = 5000, .width = shape.width, .height = shape.height});
    run.Enter();
    engine::Vec3 corners[4];
    run.city().miniMap->transform().GetWorldCorners(corners);
    const float minimapBottom = run.city()
                                    .miniMap->GetComponentInParent<engine::Canvas>()
                                    ->rootCanvas()
                                    ->WorldToScreen(corners[0])
                                    .y;
    for (const char* name : {"House_04", "House_06", "House_07", "Deco_00", "Deco_06"}) {
      SCOPED_TRACE(name);
      StartBuying(run, name);
      engine::GameObject& overlay = *run.Item(name).GetChild(0);
      for (const char* part : {"Canvas/Bubble", "Confirm", "Cancel"}) {
        const auto* sprite =
            overlay.transform().Find(part)->gameObject().GetComponent<engine::SpriteRenderer>();
        const engine::Rect box = sprite->bounds();
        const float top = CityRun::ScreenOf({box.center().x, box.max().y, 0}).y;
        EXPECT_LT(top, minimapBottom) << part;
      }
      run.Mover(name).CancelButton();
      run.test.Step(2);
    }
  }
}

TEST(CityPlacing, AHouseOnADecorationIsFine) {
  CityRun run({.coins = 200});
  run.Enter();
  run.BuyAndConfirm("Deco_00", 0.0f);
  StartBuying(run, "House_01");
  EXPECT_EQ(ColourOf(run, "House_01"), kGreen);
  run.Mover("House_01").ConfirmButton();
  EXPECT_TRUE(city_record::Owns(GameUserManager::Player(), "House", "House_01"));
}

TEST(CityPlacing, OnlyAHoldOfMoreThanSixTenthsOfASecondLiftsAPlacedHouse) {
  CityRun run({.coins = 200});
  run.Enter();
  run.BuyAndConfirm("House_01", 0.0f);
  run.test.StepSeconds(2.0f);
  run.Hold(run.Item("House_01"), 0.4f);
  EXPECT_FALSE(run.Mover("House_01").isEdit);
  EXPECT_FALSE(run.city().isEditing);
  run.Hold(run.Item("House_01"), 0.9f);
  EXPECT_TRUE(run.Mover("House_01").isEdit);
  EXPECT_EQ(run.city().targetObject.get(), &run.Item("House_01"));
  EXPECT_EQ(ColourOf(run, "House_01"), kGreen);
  EXPECT_TRUE(run.Item("House_01").GetChild(0)->activeSelf());
}

TEST(CityPlacing, CancellingAMoveReturnsTheBalloonAndItBobsWhereItWas) {
  CityRun run({.coins = 200});
  run.Enter();
  run.BuyAndConfirm("Deco_05", 2.0f);
  run.test.StepSeconds(1.0f);
  ItemsMove& balloon = run.Mover("Deco_05");
  run.Hold(run.Item("Deco_05"), 0.9f);
  ASSERT_TRUE(balloon.isEdit);
  const engine::Vec3 lifted = balloon.initPosition;
  balloon.transform().SetPosition({7.0f, lifted.y, lifted.z});
  balloon.CancelButton();
  run.test.StepSeconds(1.0f);
  EXPECT_FLOAT_EQ(run.Item("Deco_05").transform().position().x, 2.0f);
  EXPECT_FALSE(run.city().isEditing);
  auto* anim = run.Item("Deco_05").GetComponent<CityAnimationControl>();
  EXPECT_FLOAT_EQ(anim->initPosition.x, 2.0f);
}

TEST(CityPlacing, HoldingTheItemAtTheRightEdgeScrollsTheTownUnderIt) {
  CityRun run({.coins = 200});
  run.Enter();
  StartBuying(run, "House_02");
  engine::GameObject& house = run.Item("House_02");
  const engine::Vec2 right{static_cast<float>(1600 * 0.95),
                           CityRun::ScreenOf(house.transform().position()).y};
  run.pointer.Down(CityRun::ScreenOf(house.transform().position()));
  run.pointer.Move(right);
  const float before = run.camera().transform().position().x;
  run.test.StepSeconds(1.0f);
  EXPECT_GT(run.camera().transform().position().x, before + 1.0f);
  EXPECT_TRUE(run.camera().isCollideBoundary);
  EXPECT_TRUE(run.camera().isMoveRight);
  run.pointer.Up(right);
}

TEST(CityPlacing, AnItemNeverGoesPastTheEndOfTheTown) {
  CityRun run({.coins = 200});
  run.Enter();
  run.camera().minimapSlider->SetValue(1.0f);
  run.test.Step();
  StartBuying(run, "House_02");
  engine::GameObject& house = run.Item("House_02");
  run.pointer.Down(CityRun::ScreenOf(house.transform().position()));
  run.pointer.Move({1599, CityRun::ScreenOf(house.transform().position()).y});
  run.test.StepSeconds(3.0f);
  EXPECT_LE(house.transform().position().x, 76.75f + 1e-4f);
  EXPECT_NEAR(house.transform().position().x, 76.75f, 0.01f);
}

TEST(CityPlacing, ABoughtCharacterCannotBeDraggedAndWalksOnceConfirmed) {
  CityRun run({.coins = 200});
  run.Enter();
  run.city().PurchaseHouse(&run.Card("Char_01"));
  run.test.Step(2);
  EXPECT_FALSE(run.Mover("Char_01").isEdit);
  EXPECT_FALSE(run.city().isEditing);
  run.Mover("Char_01").ConfirmButton();
  const float x = run.Item("Char_01").transform().position().x;
  run.test.StepSeconds(3.0f);
  EXPECT_NE(run.Item("Char_01").transform().position().x, x);
  const auto& names = GameUserManager::Player().characterList;
  ASSERT_TRUE(names.has_value());
  EXPECT_EQ(*names, std::vector<std::string>{"Char_01"});
}

TEST(CityPlacing, ReEnteringFindsTheHousesTheCoinsAndTheCamera) {
  CityRun run({.coins = 60});
  run.Enter();
  // The child buys through the shop button and the card, places the house and ticks it.
  run.TapUi("HudCanvas/ShopButton");
  run.TapUi(run.Card("House_01"));
  run.test.Step(2);
  engine::GameObject& tick = *run.Item("House_01").GetChild(0)->FindChild("Confirm");
  run.pointer.Tap(CityRun::ScreenOf(tick.transform().position()));
  run.test.StepSeconds(2.0f);
  ASSERT_TRUE(city_record::Owns(GameUserManager::Player(), "House", "House_01"));
  const float houseX = run.Item("House_01").transform().position().x;
  // Then looks further along the town by the minimap and goes home.
  run.camera().minimapSlider->SetValue(0.8f);
  run.test.Step();
  const float cameraX = run.camera().transform().position().x;
  const float sliderValue = run.camera().minimapSlider->value();
  run.TapUi("HudCanvas/HomeButton");
  ASSERT_TRUE(run.test.StepUntilScene(CityControlManager::kLobbyScene));

  // The next visit starts from what the files hold.
  GameUserManager::LoadUserProgressData();
  run.Enter();
  EXPECT_TRUE(run.Item("House_01").activeSelf());
  EXPECT_FLOAT_EQ(run.Item("House_01").transform().position().x, houseX);
  EXPECT_EQ(run.city().totalCoin, 40);
  EXPECT_FLOAT_EQ(run.camera().transform().position().x, cameraX);
  EXPECT_FLOAT_EQ(run.camera().minimapSlider->value(), sliderValue);
}

TEST(CityPlacing, AStoredPlaceOutsideTheTownIsBroughtBackInside) {
  CityRun run({});
  PlayerProfile& player = GameUserManager::Player();
  player.houseList = ItemPositions{{"House_02", {5000.0f, 1.0f}}, {"House_03", {-3.0f}}};
  run.Enter();
  EXPECT_FLOAT_EQ(run.Item("House_02").transform().position().x, 76.75f);
  // A record with one number still says the house is owned; it stands where the scene has it.
  EXPECT_TRUE(run.Item("House_03").activeSelf());
  EXPECT_FLOAT_EQ(run.Item("House_03").transform().position().x, 0.0f);
}

}  // namespace
