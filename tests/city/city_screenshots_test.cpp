#include <gtest/gtest.h>

#include <string>

#include "city/city_control_manager.h"
#include "city/items_move.h"
#include "engine/backends/headless/headless_backend.h"
#include "support/city_run.h"

namespace {

using testing_support::CityRun;

// Pictures of the town to look at by eye, written to /tmp. Run with
// --gtest_also_run_disabled_tests --gtest_filter='*Screenshots*'.
void Shoot(CityRun& run, const std::string& name) {
  ASSERT_TRUE(run.backend->SaveScreenshot("/tmp/city_" + name + ".png"));
}

void FillTown(CityRun& run) {
  const char* items[] = {"House_00", "House_03", "House_05",   "House_01",   "Deco_00",
                         "Deco_05",  "Deco_03",  "Deco_04",    "Deco_06",    "Char_00",
                         "Char_01",  "Char_03",  "Vehicle_00", "Vehicle_02", "Vehicle_05"};
  float x = -7.0f;
  for (const char* name : items) {
    run.BuyAndConfirm(name, x);
    x += std::string(name).rfind("House", 0) == 0 ? 4.2f : 2.3f;
    if (x > 8) x = -6.0f;
  }
  run.test.StepSeconds(3.0f);
}

TEST(CityScreenshots, DISABLED_TimesOfDay) {
  const int times[][2] = {{5, 30}, {12, 0}, {17, 40}, {19, 15}, {22, 0}};
  const char* names[] = {"morning", "day", "dusk", "evening", "night"};
  for (int i = 0; i < 5; ++i) {
    CityRun run({.coins = 5000, .hour = times[i][0], .minute = times[i][1]});
    run.Enter();
    FillTown(run);
    Shoot(run, names[i]);
  }
}

TEST(CityScreenshots, DISABLED_WideTownRoad) {
  CityRun run({.coins = 5000, .width = 2400, .height = 1000});
  run.Enter();
  FillTown(run);
  for (int second = 0; second < 4; ++second) {
    run.test.StepSeconds(4.0f, 0.1f);
    Shoot(run, "wide_road_" + std::to_string(second));
  }
}

TEST(CityScreenshots, DISABLED_ShopInEveryLanguage) {
  for (const char* language : {"en", "fr", "de", "es", "ja", "zh-Hans", "zh-Hant"}) {
    CityRun run({.coins = 45, .language = language});
    run.Enter();
    run.BuyAndConfirm("House_01", -3.0f);
    run.test.StepSeconds(2.0f);
    run.city().OpenShop();
    run.test.Step(2);
    Shoot(run, std::string("shop_") + language);
  }
}

TEST(CityScreenshots, DISABLED_Tutorial) {
  CityRun run({.firstVisit = true});
  run.Enter();
  run.test.Step(2);
  Shoot(run, "tutorial_0");
  run.city().TutorialProgress();
  run.test.Step(2);
  Shoot(run, "tutorial_1");
  run.city().OpenShop();
  run.test.Step(2);
  Shoot(run, "tutorial_2");
  run.city().PurchaseHouse(&run.Card("House_00"));
  run.test.Step(2);
  Shoot(run, "tutorial_placing");
  run.Mover("House_00").ConfirmButton();
  run.test.Step(2);
  Shoot(run, "tutorial_3");
  run.city().tutorialProgress = 5;
  run.city().TutorialProgress();
  run.test.Step(10);
  Shoot(run, "tutorial_5");
}

}  // namespace
