#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "services/input/i_control_collid_utils.h"
#include "services/input/i_control_move_utils.h"
#include "services/input/movement_utils.h"
#include "services/input/player_utils.h"
#include "services/ui/ui_builder.h"
#include "engine/input/input_queue.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/backends/headless/headless_backend.h"
#include "engine/render/camera.h"
#include "engine/render/image.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class RecordingController : public engine::Component,
                            public IControlMoveUtils,
                            public IControlCollidUtils {
 public:
  void updateStartMove(Vec2) override { calls.push_back("start"); }
  void updateStayMove(Vec2 click) override {
    calls.push_back("stay");
    lastStay = click;
  }
  void updateEndMove(Vec2, bool isDrag) override {
    calls.push_back(isDrag ? "end drag" : "end tap");
  }
  void updateHitCollider(engine::Collider2D&, bool isEnter) override {
    calls.push_back(isEnter ? "hit in" : "hit out");
  }
  void updateActiveCollider(engine::Collider2D&, bool isEnter) override {
    calls.push_back(isEnter ? "active in" : "active out");
  }
  std::vector<std::string> calls;
  Vec2 lastStay;
};

// A game root with its controller, a full-screen touch surface carrying the drag relay, and the
// finger collider carrying the contact relay.
class InputRelayTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::HeadlessBackend::Install(test.runtime());
    test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>());
    GameObject* camera = GameObject::Create("Main Camera");
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();

    game = GameObject::Create("Game");
    controller = game->AddComponent<RecordingController>();
    GameObject* canvas = GameObject::Create("Canvas", game);
    ui::MakeCanvas(canvas, 0);
    relay =
        ui::MakeImage("Touch", canvas, ui::Fill(), "")->gameObject().AddComponent<MovementUtils>();
    finger = GameObject::Create("Finger", game);
    fingerCollider = finger->AddComponent<engine::CircleCollider2D>();
    fingerCollider->radius = 0.1f;
    fingerCollider->SetEnabled(false);
    finger->AddComponent<PlayerUtils>();
    relay->playerCollid = fingerCollider;
    test.Step();
  }

  GameObject* MakeZone(const char* tag, Vec2 at) {
    GameObject* zone = GameObject::Create(std::string(tag) + "Object");
    zone->SetTag(tag);
    zone->transform().SetPosition({at.x, at.y, 0});
    zone->AddComponent<engine::BoxCollider2D>()->size = {1, 1};
    return zone;
  }
  Vec2 ScreenOf(Vec2 world) const {
    return engine::Camera::main()->WorldToScreenPoint({world.x, world.y, 0}).xy();
  }

  testing_support::TestRuntime test;
  testing_support::PointerScript pointer{test};
  GameObject* game = nullptr;
  RecordingController* controller = nullptr;
  MovementUtils* relay = nullptr;
  GameObject* finger = nullptr;
  engine::CircleCollider2D* fingerCollider = nullptr;
};

TEST_F(InputRelayTest, ATapStartsAndEndsWithoutDrag) {
  pointer.Tap({800, 450});
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"start", "end tap"}));
  EXPECT_EQ(relay->firstTouch, MovementUtils::kNoTouch);
  EXPECT_FALSE(fingerCollider->enabled());
}

TEST_F(InputRelayTest, ADragReportsEachMoveInWorldPointsAndEndsOnce) {
  pointer.Drag({800, 450}, {1000, 450}, 4);
  ASSERT_GE(controller->calls.size(), 3u);
  EXPECT_EQ(controller->calls.front(), "start");
  EXPECT_EQ(controller->calls.back(), "end drag");
  EXPECT_EQ(std::count(controller->calls.begin(), controller->calls.end(), "end drag"), 1);
  Vec2 expected = engine::Camera::main()->ScreenToWorldPoint({1000, 450, 0}).xy();
  EXPECT_NEAR(controller->lastStay.x, expected.x, 1e-4);
  EXPECT_NEAR(finger->transform().position().x, expected.x, 1e-4);
}

TEST_F(InputRelayTest, ASecondFingerIsIgnoredButItsDragStillMakesTheTouchADrag) {
  pointer.Down({800, 450}, 0);
  pointer.Down({300, 300}, 1);
  pointer.Move({340, 300}, 1);
  pointer.Up({340, 300}, 1);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"start"}));
  pointer.Up({800, 450}, 0);
  EXPECT_EQ(controller->calls, (std::vector<std::string>{"start", "end drag"}));
}

TEST_F(InputRelayTest, WithoutAControllerTheRelayStillMovesItsCollider) {
  GameObject* lone = GameObject::Create("Lone");
  GameObject* canvas = GameObject::Create("Canvas", lone);
  ui::MakeCanvas(canvas, 5);
  auto* loneRelay =
      ui::MakeImage("Touch", canvas, ui::Fill(), "")->gameObject().AddComponent<MovementUtils>();
  GameObject* dot = GameObject::Create("Dot", lone);
  auto* dotCollider = dot->AddComponent<engine::CircleCollider2D>();
  loneRelay->playerCollid = dotCollider;
  test.Step();
  pointer.Down({1200, 450});
  EXPECT_TRUE(dotCollider->enabled());
  EXPECT_GT(dot->transform().position().x, 0.0f);
  pointer.Up({1200, 450});
  EXPECT_FALSE(dotCollider->enabled());
  EXPECT_TRUE(controller->calls.empty());
}

TEST_F(InputRelayTest, ContactRelayReportsTaggedZonesOnlyAndEndsContactOnRelease) {
  MakeZone("HitZone", {2, 0});
  MakeZone("ActiveZone", {-2, 0});
  MakeZone("Untagged", {0, 2});
  pointer.Down(ScreenOf({0, 2}));
  test.Step(3);
  pointer.Move(ScreenOf({2, 0}));
  test.Step(3);
  pointer.Up(ScreenOf({2, 0}));
  test.Step(3);
  std::vector<std::string> contacts;
  for (const auto& call : controller->calls)
    if (call.find("hit") == 0 || call.find("active") == 0) contacts.push_back(call);
  EXPECT_EQ(contacts, (std::vector<std::string>{"hit in", "hit out"}));
}

}  // namespace

namespace {

TEST_F(InputRelayTest, AFingerKnowsItsZoneBeforeADragThatComesInTheSameFrame) {
  MakeZone("HitZone", {0, 0});
  test.Step(3);
  controller->calls.clear();
  engine::InputQueue::Push({engine::PointerEvent::Kind::Down, 0, ScreenOf({0, 0})});
  engine::InputQueue::Push({engine::PointerEvent::Kind::Move, 0, ScreenOf({0.3f, 0})});
  test.Step();
  ASSERT_GE(controller->calls.size(), 3u);
  EXPECT_EQ(controller->calls[0], "hit in");
  EXPECT_EQ(controller->calls[1], "start");
  EXPECT_EQ(controller->calls[2], "stay");
}

}  // namespace
