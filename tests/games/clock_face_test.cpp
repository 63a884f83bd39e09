#include "games/clock/clock_face.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_renderer.h"
#include "games/clock/clock_face_model.h"
#include "support/test_runtime.h"

namespace {

using engine::GameObject;

class ClockFaceTest : public ::testing::Test {
 protected:
  ClockFaceTest() {
    engine::SceneManager::Register("ClockFaceTest", [this] {
      GameObject* clock = GameObject::Create("Clock");
      face = clock->AddComponent<ClockFace>();
      minuteHand = GameObject::Create("MinuteHand", clock);
      hourHand = GameObject::Create("HourHand", clock);
      sky = GameObject::Create("NightSky");
      overlay = GameObject::Create("NightRoom")->AddComponent<engine::SpriteRenderer>();
    });
    test.runtime().LoadSceneNow("ClockFaceTest");
  }

  void ConnectAll() {
    face->movingHands = {minuteHand, hourHand};
    face->nightSky = sky;
    face->nightRoom = overlay;
  }

  testing_support::TestRuntime test;
  ClockFace* face = nullptr;
  GameObject* minuteHand = nullptr;
  GameObject* hourHand = nullptr;
  GameObject* sky = nullptr;
  engine::SpriteRenderer* overlay = nullptr;
};

// Clock angles run clockwise, the engine's counter-clockwise: hands turn by the negated angle.
TEST_F(ClockFaceTest, HandsTurnClockwiseAndTheSkyCounterClockwise) {
  ConnectAll();
  face->Draw(ClockFaceModel::MakeTime(180.0f, 90.0f, true));  // 3:30 PM
  EXPECT_FLOAT_EQ(minuteHand->transform().localEulerZ(), -180.0f);
  EXPECT_FLOAT_EQ(hourHand->transform().localEulerZ(), -105.0f);
  EXPECT_FLOAT_EQ(sky->transform().localEulerZ(), 180.0f + 105.0f / 2.0f);
  EXPECT_EQ(overlay->color(), (engine::Color{1, 1, 1, 0}));
}

TEST_F(ClockFaceTest, TheNightOverlayStaysWhiteAndTakesTheNightAlpha) {
  ConnectAll();
  face->Draw(ClockFaceModel::MakeTime(0.0f, 180.0f, false));  // 6:00 AM, halfway through dawn
  EXPECT_EQ(overlay->color(), (engine::Color{1, 1, 1, 0.5f}));
  face->Draw(ClockFaceModel::MakeTime(0.0f, 330.0f, true));  // 11 PM
  EXPECT_EQ(overlay->color(), (engine::Color{1, 1, 1, 1}));
}

TEST_F(ClockFaceTest, AClockWithoutSkyOrWithAGoneHandDrawsWhatItHas) {
  face->movingHands = {minuteHand, hourHand};
  GameObject::Destroy(minuteHand);
  test.Step();
  face->Draw(ClockFaceModel::MakeTime(90.0f, 60.0f, false));
  EXPECT_FLOAT_EQ(hourHand->transform().localEulerZ(), -67.5f);
  EXPECT_FLOAT_EQ(sky->transform().localEulerZ(), 0.0f);
  EXPECT_EQ(overlay->color(), engine::Color::White());
}

}  // namespace
