#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "city/camera_move.h"
#include "city/city_animation_control.h"
#include "city/city_control_manager.h"
#include "city/day_night_tint.h"
#include "city/local_clock.h"
#include "engine/core/game_object.h"
#include "engine/platform/prefs.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "services/language/language_setting.h"
#include "support/city_run.h"
#include "support/test_runtime.h"

namespace {

using testing_support::CityRun;

// The sky and the tint objects that travel with the camera.
engine::SpriteRenderer& CameraLayer(const std::string& name) {
  engine::GameObject* layer = engine::GameObject::Find("Main Camera/" + name);
  if (!layer) throw std::runtime_error("no " + name + " on the camera");
  return *layer->GetComponent<engine::SpriteRenderer>();
}

TEST(CityDayNight, LayersFollowTheHour) {
  struct Case {
    int hour, minute;
    std::optional<float> evening, night;
  };
  const Case cases[] = {
      {3, 0, 0.0f, 1.0f},           {5, 30, std::nullopt, 0.5f},  {12, 0, 0.0f, 0.0f},
      {17, 30, 0.5f, std::nullopt}, {18, 10, 1.0f, std::nullopt}, {19, 15, 0.75f, 0.25f},
      {22, 0, 0.0f, 1.0f},
  };
  for (const Case& c : cases) {
    const DayNightAlphas alphas = DayNightAlphasAt(c.hour, c.minute);
    EXPECT_EQ(alphas.evening, c.evening) << c.hour << ":" << c.minute;
    EXPECT_EQ(alphas.night, c.night) << c.hour << ":" << c.minute;
  }
}

TEST(CityDayNight, TheSceneTintsByTheInjectedClockAndKeepsUp) {
  CityRun run({.hour = 5, .minute = 30});
  run.Enter();
  EXPECT_FLOAT_EQ(run.city().dusk.night(), 0.5f);
  EXPECT_FLOAT_EQ(run.city().dusk.evening(), 0.0f);
  EXPECT_EQ(run.city().timeText->text(), "05:30 AM");
  run.SetLocalTime(19, 15);
  run.test.StepSeconds(1.1f);
  EXPECT_FLOAT_EQ(run.city().dusk.evening(), 0.75f);
  EXPECT_FLOAT_EQ(run.city().dusk.night(), 0.25f);
  EXPECT_EQ(run.city().timeText->text(), "07:15 PM");
  // Every glowing window is part of the night layer.
  for (const auto& glow : run.city().nights) EXPECT_FLOAT_EQ(glow->color().a, 0.25f);
}

TEST(CityDayNight, EnteringAtDuskLeavesTheNightAsTheSceneHasIt) {
  CityRun run({.hour = 17, .minute = 30});
  run.Enter();
  EXPECT_FLOAT_EQ(run.city().dusk.evening(), 0.5f);
  EXPECT_FLOAT_EQ(run.city().dusk.night(), 0.0f);
}

TEST(CityDayNight, OneSkyAndOneTintArePreparedOnlyWhenTheMinuteMovesThem) {
  CityRun run({.hour = 12, .minute = 0});
  run.Enter();
  engine::SpriteRenderer& sky = CameraLayer("Sky");
  engine::SpriteRenderer& tint = CameraLayer("Tint");
  const auto daySky = sky.sprite();
  EXPECT_FALSE(tint.enabled());
  run.SetLocalTime(19, 15);
  run.test.StepSeconds(1.1f);
  EXPECT_TRUE(tint.enabled());
  EXPECT_FLOAT_EQ(tint.color().a, 1.0f);
  EXPECT_NE(sky.sprite(), daySky);
  // Seconds within the same minute prepare nothing again.
  const int prepared = run.city().dusk.preparations();
  const auto duskSky = sky.sprite();
  run.test.StepSeconds(5.0f);
  EXPECT_EQ(run.city().dusk.preparations(), prepared);
  EXPECT_EQ(sky.sprite(), duskSky);
  run.SetLocalTime(19, 16);
  run.test.StepSeconds(1.1f);
  EXPECT_EQ(run.city().dusk.preparations(), prepared + 1);
  EXPECT_NE(sky.sprite(), duskSky);
  // By day the day sky itself shows again and the tint goes.
  run.SetLocalTime(12, 0);
  run.test.StepSeconds(1.1f);
  EXPECT_EQ(sky.sprite(), daySky);
  EXPECT_FALSE(tint.enabled());
}

TEST(CityDayNight, TwelveHourClockText) {
  testing_support::TestRuntime runtime;
  engine::Prefs::SetInt("Language", 0);  // English
  LanguageSetting::initJsonTranslationFile();
  EXPECT_EQ(TwelveHourText({0, 5}), "12:05 AM");
  EXPECT_EQ(TwelveHourText({12, 0}), "12:00 PM");
  EXPECT_EQ(TwelveHourText({23, 59}), "11:59 PM");
}

TEST(CityDayNight, TheHudClockNamesTheHalfOfTheDayInTheChildsLanguage) {
  struct Case {
    const char* language;
    int hour;
    const char* shown;
  };
  for (const Case& c : {Case{"fr", 9, "09:30 matin"}, Case{"fr", 21, "09:30 après-midi"},
                        Case{"ja", 9, "09:30 ごぜん"}, Case{"ja", 21, "09:30 ごご"}}) {
    SCOPED_TRACE(std::string(c.language) + " " + std::to_string(c.hour));
    CityRun run({.language = c.language});
    run.SetLocalTime(c.hour, 30);
    run.Enter();
    run.test.StepSeconds(1.1f);
    engine::Text& clock = *run.city().timeText;
    EXPECT_EQ(clock.text(), c.shown);
    // The longest word still fits the clock's pill on one line.
    EXPECT_EQ(clock.layout().lines.size(), 1u);
    EXPECT_TRUE(clock.layout().fits);
  }
}

TEST(CityAmbient, VehiclesStayOnTheRoadWhileWalkersRoam) {
  CityRun run({.coins = 1000});
  run.Enter();
  for (const char* name : {"Vehicle_00", "Vehicle_01", "Vehicle_02", "Char_00"})
    run.BuyAndConfirm(name);
  float widest = 0.0f;
  for (int second = 0; second < 200; ++second) {
    run.test.StepSeconds(1.0f, 0.1f);
    for (const char* name : {"Vehicle_00", "Vehicle_01", "Vehicle_02"})
      widest = std::max(widest, std::abs(run.Item(name).transform().position().x));
  }
  EXPECT_LE(widest, 79.0f);
  EXPECT_GT(widest, 20.0f);
  auto* car = run.Item("Vehicle_00").GetComponent<CityAnimationControl>();
  EXPECT_GT(car->animCount, 0);
  // The lower lane belongs to the left-going side.
  EXPECT_FLOAT_EQ(car->vehicleNegativeY, car->vehiclePositiveY - 0.5f);
}

// Every sprite of an object and of its children that is drawn now.
void CollectSprites(const engine::GameObject& object, std::vector<engine::SpriteRenderer*>& out) {
  auto* sprite = object.GetComponent<engine::SpriteRenderer>();
  if (sprite && sprite->isActiveAndEnabled()) out.push_back(sprite);
  for (int i = 0; i < object.childCount(); ++i) CollectSprites(*object.GetChild(i), out);
}

TEST(CityAmbient, WalkersDrawBehindVehiclesOnEitherLane) {
  CityRun run({.coins = 1000});
  run.Enter();
  const char* vehicles[] = {"Vehicle_00", "Vehicle_02", "Vehicle_05"};
  const char* walkers[] = {"Char_00", "Char_03"};
  for (const char* name : vehicles) run.BuyAndConfirm(name);
  for (const char* name : walkers) run.BuyAndConfirm(name);
  bool seenNearLane = false;
  bool seenFarLane = false;
  for (int second = 0; second < 120; ++second) {
    run.test.StepSeconds(1.0f, 0.1f);
    std::vector<engine::SpriteRenderer*> walkerSprites;
    for (const char* name : walkers) CollectSprites(run.Item(name), walkerSprites);
    for (const char* name : vehicles) {
      const engine::GameObject& vehicle = run.Item(name);
      const auto* drive = vehicle.GetComponent<CityAnimationControl>();
      const bool nearLane =
          std::abs(vehicle.transform().position().y - drive->vehicleNegativeY) < 0.01f;
      (nearLane ? seenNearLane : seenFarLane) = true;
      std::vector<engine::SpriteRenderer*> vehicleSprites;
      CollectSprites(vehicle, vehicleSprites);
      for (const engine::SpriteRenderer* part : vehicleSprites)
        for (const engine::SpriteRenderer* walker : walkerSprites)
          ASSERT_TRUE(engine::WorldSortKey::Below(walker->SortKey(0), part->SortKey(0)))
              << name << (nearLane ? " near lane" : " far lane") << " at " << second << " s: "
              << walker->gameObject().name() << " " << walker->SortKey(0).layer << "/"
              << walker->SortKey(0).order << " over " << part->gameObject().name() << " "
              << part->SortKey(0).layer << "/" << part->SortKey(0).order;
    }
  }
  EXPECT_TRUE(seenNearLane);
  EXPECT_TRUE(seenFarLane);
}

TEST(CityAmbient, OwnedItemsComeBackAnimatedOnTheNextVisit) {
  CityRun run({.coins = 1000});
  run.Enter();
  run.BuyAndConfirm("Char_03");
  run.BuyAndConfirm("Vehicle_04");
  run.test.StepSeconds(2.0f);
  run.Leave();
  run.Enter();
  const float dog = run.Item("Char_03").transform().position().x;
  run.test.StepSeconds(2.0f);
  EXPECT_TRUE(run.Item("Vehicle_04").activeSelf());
  EXPECT_NE(run.Item("Char_03").transform().position().x, dog);
}

}  // namespace
