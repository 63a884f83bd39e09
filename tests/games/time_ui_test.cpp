#include "games/clock/time_ui.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "services/player/game_user_manager.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/sprites.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;
using engine::SpriteRenderer;

constexpr int kSkinCount = 5;

std::string SpriteName(const SpriteRenderer* renderer) {
  return renderer->sprite() ? renderer->sprite()->name() : "(none)";
}

class TimeUITest : public ::testing::Test {
 protected:
  TimeUITest() {
    engine::SceneManager::Register("TimeUITest", [this] {
      GameObject* clock = GameObject::Create("Clock");
      timeUI = clock->AddComponent<TimeUI>();
      base = GameObject::Create("Base", clock)->AddComponent<SpriteRenderer>();
      hour = GameObject::Create("HourHand", clock)->AddComponent<SpriteRenderer>();
      minute = GameObject::Create("MinuteHand", clock)->AddComponent<SpriteRenderer>();
      timeUI->clockBase = base;
      timeUI->hourHand = hour;
      timeUI->minuteHand = minute;
    });
  }

  void LoadClockScene() {
    test.runtime().LoadSceneNow("TimeUITest");
    test.Step();
  }

  testing_support::TestRuntime test;
  TimeUI* timeUI = nullptr;
  SpriteRenderer* base = nullptr;
  SpriteRenderer* hour = nullptr;
  SpriteRenderer* minute = nullptr;
};

TEST_F(TimeUITest, ANewProfileShowsTheFirstSkin) {
  GameUserManager::LoadUserProgressData();
  LoadClockScene();
  EXPECT_EQ(timeUI->selected, 0);
  EXPECT_EQ(SpriteName(base), "c1");
  EXPECT_EQ(SpriteName(hour), "c1_hourhand");
  EXPECT_EQ(SpriteName(minute), "c1_minutehand");
}

TEST_F(TimeUITest, AChosenSkinShowsInSceneLoadedAfterwardsWhileAnOpenSceneKeepsItsOwn) {
  GameUserManager::LoadUserProgressData();
  GameUserManager::Player().clockUI = 3;
  LoadClockScene();
  EXPECT_EQ(timeUI->selected, 2);
  EXPECT_EQ(SpriteName(base), "c3");

  GameUserManager::Player().clockUI = 4;
  test.Step(3);
  EXPECT_EQ(SpriteName(base), "c3");

  LoadClockScene();
  EXPECT_EQ(SpriteName(base), "c4");
  EXPECT_EQ(SpriteName(hour), "c4_hourhand");
  EXPECT_EQ(SpriteName(minute), "c4_minutehand");
}

TEST_F(TimeUITest, ASkinWithoutPicturesLeavesTheClockUndrawn) {
  GameUserManager::LoadUserProgressData();
  LoadClockScene();
  ASSERT_EQ(SpriteName(base), "c1");
  timeUI->ChangeClockUI(kSkinCount + 3);
  EXPECT_EQ(base->sprite(), nullptr);
  EXPECT_EQ(hour->sprite(), nullptr);
  EXPECT_EQ(minute->sprite(), nullptr);
}

TEST_F(TimeUITest, AStoredSkinNumberOutOfRangeLeavesTheClockUndrawn) {
  GameUserManager::LoadUserProgressData();
  for (std::int32_t clockUI : {0, -2147483647 - 1, 2147483647}) {
    GameUserManager::Player().clockUI = clockUI;
    LoadClockScene();
    EXPECT_EQ(base->sprite(), nullptr) << clockUI;
    EXPECT_EQ(minute->sprite(), nullptr) << clockUI;
  }
}

TEST_F(TimeUITest, WithoutASelectedChildTheFirstSkinShowsAndAWarningIsLogged) {
  testing_support::LogCapture log;
  LoadClockScene();
  EXPECT_EQ(SpriteName(base), "c1");
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "TimeUI"));
}

// --- the skin pictures themselves ---

float AlphaAt(const engine::Sprite& sprite, float u, float v) {
  SDL_Surface* surface = sprite.texture()->surface();
  const int x = static_cast<int>(u * static_cast<float>(surface->w - 1));
  const int y = static_cast<int>(v * static_cast<float>(surface->h - 1));
  const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
  Uint32 pixel = 0;
  SDL_memcpy(&pixel, row + x * 4, 4);
  Uint8 r, g, b, a;
  SDL_GetRGBA(pixel, surface->format, &r, &g, &b, &a);
  return static_cast<float>(a) / 255.0f;
}

class SkinArtTest : public ::testing::TestWithParam<int> {
 protected:
  testing_support::TestRuntime test;
};

// A hand turns about the centre of its picture, so it must be drawn from the centre towards
// twelve on a canvas the size of the face.
TEST_P(SkinArtTest, FaceAndHandsShareOneSquareCanvasAndTheHandsPointToTwelve) {
  const int n = GetParam();
  auto face = engine::Sprites::Load(TimeUI::FacePath(n));
  auto hourHand = engine::Sprites::Load(TimeUI::HourHandPath(n));
  auto minuteHand = engine::Sprites::Load(TimeUI::MinuteHandPath(n));
  ASSERT_TRUE(face && hourHand && minuteHand);
  EXPECT_EQ(face->rect().width, face->rect().height);
  EXPECT_EQ(hourHand->rect(), face->rect());
  EXPECT_EQ(minuteHand->rect(), face->rect());

  EXPECT_GT(AlphaAt(*face, 0.5f, 0.5f), 0.9f);
  for (const auto& hand : {hourHand, minuteHand}) {
    EXPECT_GT(AlphaAt(*hand, 0.5f, 0.5f), 0.9f) << hand->name() << " misses the centre";
    EXPECT_GT(AlphaAt(*hand, 0.5f, 0.35f), 0.9f) << hand->name() << " does not point up";
    EXPECT_EQ(AlphaAt(*hand, 0.5f, 0.75f), 0.0f) << hand->name() << " reaches down";
    EXPECT_EQ(AlphaAt(*hand, 0.25f, 0.5f), 0.0f) << hand->name() << " reaches sideways";
    EXPECT_EQ(AlphaAt(*hand, 0.75f, 0.5f), 0.0f) << hand->name() << " reaches sideways";
  }
  // The minute hand is the long one.
  EXPECT_GT(AlphaAt(*minuteHand, 0.5f, 0.2f), 0.9f);
  EXPECT_EQ(AlphaAt(*hourHand, 0.5f, 0.2f), 0.0f);

  EXPECT_TRUE(engine::Sprites::Load("ClockList/c" + std::to_string(n)));
}

INSTANTIATE_TEST_SUITE_P(Skins, SkinArtTest, ::testing::Range(1, kSkinCount + 1));

TEST(ClockSkyArtTest, TheSkyDialAndTheNightOverlayLoad) {
  testing_support::TestRuntime test;
  auto sky = engine::Sprites::Load("Clocks/NightSky");
  ASSERT_TRUE(sky);
  EXPECT_EQ(sky->rect().width, sky->rect().height);
  EXPECT_TRUE(engine::Sprites::Load("Clocks/NightRoom"));
}

}  // namespace
