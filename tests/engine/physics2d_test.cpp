/*
 * Runs the 2D physics system inside a test runtime and checks trigger contacts, shape overlap and
 * point queries. The fixture builds named boxes and circles whose ContactLog components write each
 * begin and end into one shared list; a test moves or switches colliders, advances whole fixed
 * steps, and takes the list to compare it. New contacts are found in a fixed step, while disabling
 * or deactivating a collider ends its contacts immediately. The expected lists also fix the order:
 * both sides are told, the collider that was added first before the other, and ends come before
 * new beginnings.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/input/collider_2d_raycaster.h"
#include "engine/physics2d/box_collider_2d.h"
#include "engine/physics2d/circle_collider_2d.h"
#include "engine/physics2d/physics_2d.h"
#include "engine/physics2d/physics_2d_system.h"
#include "engine/physics2d/shape_overlap.h"
#include "engine/physics2d/trigger_handler_2d.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"

namespace {

using engine::BoxCollider2D;
using engine::CircleCollider2D;
using engine::Collider2D;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;
using Events = std::vector<std::string>;

// Writes "Receiver enter Other" and "Receiver exit Other" into one shared list.
class ContactLog : public engine::Component, public engine::ITriggerHandler2D {
 public:
  explicit ContactLog(Events& events) : events_(events) {}
  void OnTriggerEnter2D(Collider2D& other) override {
    events_.push_back(name() + " enter " + other.name());
  }
  void OnTriggerExit2D(Collider2D& other) override {
    events_.push_back(name() + " exit " + other.name());
  }

 private:
  // Only a reference, so the list has to outlive every component that writes to it.
  Events& events_;
};

class PhysicsTest : public ::testing::Test {
 protected:
  PhysicsTest() { physics = test.runtime().AddSystem(std::make_unique<engine::Physics2DSystem>()); }

  // Frames of exactly one fixed step each.
  void FixedSteps(int steps = 1) { test.Step(steps, engine::Time::fixedDeltaTime()); }

  // The collider is left a trigger, its default, so a box made here reports contacts unless a test
  // clears isTrigger. Position and size are set before any step runs, so the first step already
  // sees the final shape.
  BoxCollider2D* Box(const char* name, Vec2 at, Vec2 size) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(at);
    object->AddComponent<ContactLog>(events);
    auto* box = object->AddComponent<BoxCollider2D>();
    box->size = size;
    return box;
  }
  CircleCollider2D* Circle(const char* name, Vec2 at, float radius) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition(at);
    object->AddComponent<ContactLog>(events);
    auto* circle = object->AddComponent<CircleCollider2D>();
    circle->radius = radius;
    return circle;
  }
  // Hands over the events so far and leaves the list empty, so each check sees only what happened
  // since the one before.
  Events Take() { return std::exchange(events, {}); }

  // Declared before the runtime: contacts still end, and are logged, while it tears the scene down.
  Events events;
  testing_support::TestRuntime test;
  engine::Physics2DSystem* physics = nullptr;
};

// The zone reaches to x = 1. The finger at 1.2 with radius 0.5 reaches back to 0.7 and is in; at 3
// it reaches only to 2.5 and is out. The five steps between them show that a lasting contact is
// not reported again.
TEST_F(PhysicsTest, MovingInAndOutTellsBothSidesOnce) {
  Box("Zone", {0, 0}, {2, 2});
  CircleCollider2D* finger = Circle("Finger", {5, 0}, 0.5f);
  FixedSteps();
  EXPECT_EQ(Take(), Events{});

  finger->transform().SetPosition(Vec3{1.2f, 0});
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Zone enter Finger", "Finger enter Zone"}));
  FixedSteps(5);
  EXPECT_EQ(Take(), Events{});

  finger->transform().SetPosition(Vec3{3, 0});
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Zone exit Finger", "Finger exit Zone"}));
  EXPECT_EQ(physics->contactCount(), 0);
}

TEST_F(PhysicsTest, DisablingAColliderEndsItsContactsAtOnce) {
  Box("Zone", {0, 0}, {2, 2});
  CircleCollider2D* finger = Circle("Finger", {0, 0}, 0.5f);
  FixedSteps();
  Take();

  finger->SetEnabled(false);
  // No step has run since the collider was disabled: the exits come from within SetEnabled itself.
  // Enabling is different, and the new contact waits for the next fixed step.
  EXPECT_EQ(Take(), (Events{"Zone exit Finger", "Finger exit Zone"}));
  FixedSteps(3);
  EXPECT_EQ(Take(), Events{});

  finger->SetEnabled(true);
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Zone enter Finger", "Finger enter Zone"}));
}

TEST_F(PhysicsTest, SwitchingOffTheObjectOrAParentEndsItsContacts) {
  Box("Zone", {0, 0}, {2, 2});
  GameObject* holder = GameObject::Create("Holder");
  CircleCollider2D* finger = Circle("Finger", {0, 0}, 0.5f);
  finger->gameObject().SetParent(holder);
  FixedSteps();
  Take();

  // The finger's own active flag is untouched; switching off its parent is enough to end the
  // contact, again without a step.
  holder->SetActive(false);
  EXPECT_EQ(Take(), (Events{"Zone exit Finger", "Finger exit Zone"}));
  EXPECT_EQ(engine::Physics2D::OverlapPoint({0.9f, 0.9f})->name(), "Zone");

  holder->SetActive(true);
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Zone enter Finger", "Finger enter Zone"}));
}

TEST_F(PhysicsTest, DestroyingAnObjectEndsItsContactsWhileBothStillExist) {
  Box("Zone", {0, 0}, {2, 2});
  CircleCollider2D* finger = Circle("Finger", {0, 0}, 0.5f);
  FixedSteps();
  Take();

  GameObject::Destroy(&finger->gameObject());
  EXPECT_EQ(Take(), Events{});  // destruction waits for the end of the frame
  // One short frame is enough to carry out the destruction. The log reads the names of both
  // objects in the callbacks, so both must still be usable while the exits are sent.
  test.Step(1, 0.001f);
  EXPECT_EQ(Take(), (Events{"Zone exit Finger", "Finger exit Zone"}));
  FixedSteps(2);
  EXPECT_EQ(Take(), Events{});
  EXPECT_EQ(physics->contactCount(), 0);
}

TEST_F(PhysicsTest, AJumpFromOneZoneIntoAnotherEndsOneAndBeginsTheOther) {
  Box("Left", {-5, 0}, {2, 2});
  Box("Right", {5, 0}, {2, 2});
  CircleCollider2D* finger = Circle("Finger", {-5, 0}, 0.25f);
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Left enter Finger", "Finger enter Left"}));

  // One step sees both changes, and the old contact is ended for both sides before the new one
  // begins.
  finger->transform().SetPosition(Vec3{5, 0});
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Left exit Finger", "Finger exit Left", "Right enter Finger",
                            "Finger enter Right"}));
}

// Contacts depend on where colliders stand at a step, not on the path between steps. The wall
// covers x from -0.25 to 0.25, and the finger is seen only at -3 and at 3.
TEST_F(PhysicsTest, AJumpCleanAcrossAZoneBetweenStepsMakesNoContact) {
  Box("Wall", {0, 0}, {0.5f, 10});
  CircleCollider2D* finger = Circle("Finger", {-3, 0}, 0.25f);
  FixedSteps();
  finger->transform().SetPosition(Vec3{3, 0});
  FixedSteps();
  EXPECT_EQ(Take(), Events{});
}

// Reads the other side's tag when told, as the game's contact relay does.
class TagReader : public engine::Component, public engine::ITriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D& other) override { seen.push_back("enter " + other.tag()); }
  void OnTriggerExit2D(Collider2D& other) override { seen.push_back("exit " + other.tag()); }
  Events seen;
};

TEST_F(PhysicsTest, TheOtherSidesTagIsReadWhenTheCallbackComes) {
  BoxCollider2D* hitZone = Box("Wheel", {0, 0}, {2, 2});
  hitZone->gameObject().SetTag("HitZone");
  Box("Slot", {0, 4}, {2, 2})->gameObject().SetTag("ActiveZone");
  CircleCollider2D* finger = Circle("Finger", {0, 0}, 0.5f);
  auto* reader = finger->gameObject().AddComponent<TagReader>();
  FixedSteps();
  // The tag changes while the contact lasts, so the exit must report "Untagged" and not the tag
  // that was current at the enter.
  hitZone->gameObject().SetTag("Untagged");
  finger->transform().SetPosition(Vec3{0, 4});
  FixedSteps();
  EXPECT_EQ(reader->seen, (Events{"enter HitZone", "exit Untagged", "enter ActiveZone"}));
  EXPECT_TRUE(hitZone->CompareTag("Untagged"));
}

// The boxes overlap but are both solid, and A's circle and A's box belong to one object, so
// neither pair counts. What is left is A's circle with B's box. Its centre lies inside B, which
// covers x from -0.5 to 1.5. B is told first because its box was added before the circle.
TEST_F(PhysicsTest, TwoSolidCollidersOrTwoOfOneObjectMakeNoContact) {
  BoxCollider2D* a = Box("A", {0, 0}, {2, 2});
  BoxCollider2D* b = Box("B", {0.5f, 0}, {2, 2});
  a->isTrigger = false;
  b->isTrigger = false;
  a->gameObject().AddComponent<CircleCollider2D>();
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"B enter A", "A enter B"}));
  EXPECT_EQ(physics->contactCount(), 1);  // only the circle, a trigger, touches B
}

// Switches `target` off as soon as it hears a contact begin.
class DisablesOnEnter : public engine::Component, public engine::ITriggerHandler2D {
 public:
  // Must be set before the first step, since the handler uses it without a check.
  Collider2D* target = nullptr;
  void OnTriggerEnter2D(Collider2D&) override { target->SetEnabled(false); }
};

// Zone's log hears the enter first, then DisablesOnEnter switches the finger off while the contact
// is still being announced. The contact ends there and then: Zone gets its exit, and the finger,
// not yet told of the beginning, gets neither call.
TEST_F(PhysicsTest, ASideThatNeverHeardTheBeginningHearsNoEnd) {
  BoxCollider2D* zone = Box("Zone", {0, 0}, {2, 2});
  CircleCollider2D* finger = Circle("Finger", {0, 0}, 0.5f);
  zone->gameObject().AddComponent<DisablesOnEnter>()->target = finger;
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Zone enter Finger", "Zone exit Finger"}));
  EXPECT_EQ(physics->contactCount(), 0);
}

class Throws : public engine::Component, public engine::ITriggerHandler2D {
 public:
  void OnTriggerEnter2D(Collider2D&) override { throw std::runtime_error("broken relay"); }
};

TEST_F(PhysicsTest, AFailingHandlerIsLoggedAndTheOthersStillHear) {
  Box("Zone", {0, 0}, {2, 2});
  CircleCollider2D* finger = Circle("Finger", {0, 0}, 0.5f);
  // The throwing handler sits between two logs on the same object, so the second "Finger enter
  // Zone" proves that the calls went on after the exception.
  finger->gameObject().AddComponent<Throws>();
  finger->gameObject().AddComponent<ContactLog>(events);
  testing_support::LogCapture log;
  FixedSteps();
  EXPECT_EQ(Take(), (Events{"Zone enter Finger", "Finger enter Zone", "Finger enter Zone"}));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "OnTriggerEnter2D of \"Finger\" failed"));
}

// The cases share four colliders and run in order, each starting from what the earlier ones left
// behind. A radius, offset or position that a case does not set is inherited, so moving, adding or
// removing a case can change the outcome of later ones.
TEST_F(PhysicsTest, BoxAndCircleShapesOverlapAsDrawn) {
  BoxCollider2D* box = Box("Box", {0, 0}, {2, 2});
  BoxCollider2D* other = Box("Other", {0, 0}, {2, 2});
  CircleCollider2D* circle = Circle("Circle", {0, 0}, 0.5f);
  CircleCollider2D* round = Circle("Round", {0, 0}, 1.0f);
  // Puts rotation and scale back to their defaults when they are not given, but leaves radius,
  // size and offset alone.
  auto place = [](Collider2D* c, Vec2 at, float degrees = 0, Vec2 scale = {1, 1}) {
    c->transform().SetPosition(at);
    c->transform().SetLocalEulerZ(degrees);
    c->transform().SetLocalScale({scale.x, scale.y, 1});
  };
  auto boxCircle = [&] {
    return engine::ShapeOverlap::Overlap(box->WorldShape(), circle->WorldShape());
  };
  auto boxBox = [&] {
    return engine::ShapeOverlap::Overlap(box->WorldShape(), other->WorldShape());
  };
  auto circles = [&] {
    return engine::ShapeOverlap::Overlap(round->WorldShape(), circle->WorldShape());
  };

  struct Case {
    const char* what;
    std::function<void()> arrange;
    std::function<bool()> test;
    bool overlap;
  };
  const Case cases[] = {
      {"circle touching the box's side",
       [&] {
         // The circle's edge is at 1.5 - 0.5 = 1, exactly on the box's side, and touching counts
         // as overlap. These values are exact in binary, so no rounding blurs the limit.
         place(circle, {1.5f, 0});
       },
       boxCircle, true},
      {"circle just off the side",
       [&] {
         place(circle, {1.625f, 0});
       },
       boxCircle, false},
      {"circle near a corner, short",
       [&] {
         // The distance from the corner (1, 1) is about 0.424, so a radius of 0.4 falls short and
         // 0.45 in the next case reaches it.
         place(circle, {1.3f, 1.3f});
         circle->radius = 0.4f;
       },
       boxCircle, false},
      {"circle over a corner",
       [&] {
         place(circle, {1.3f, 1.3f});
         circle->radius = 0.45f;
       },
       boxCircle, true},
      {"circle inside",
       [&] {
         place(circle, {0.25f, -0.5f});
         circle->radius = 0.1f;
       },
       boxCircle, true},
      {"turned box reaches with its corner",
       [&] {
         // Turned by 45 degrees, the corner points along x and reaches about 1.414. The circle
         // begins at 1.8 - 0.4 = 1.4, just inside that; with radius 0.35 in the next case it
         // begins at 1.45 and misses.
         place(box, {0, 0}, 45);
         place(circle, {1.8f, 0});
         circle->radius = 0.4f;
       },
       boxCircle, true},
      {"turned box not far enough",
       [&] {
         place(box, {0, 0}, 45);
         place(circle, {1.8f, 0});
         circle->radius = 0.35f;
       },
       boxCircle, false},
      {"wide box from its scale",
       [&] {
         // The scale stretches the half width from 1 to 4, so the circle at 3.25 is inside. In the
         // next case the circle begins at 4.25 and is clear of it.
         place(box, {0, 0}, 0, {4, 1});
         place(circle, {3.25f, 0});
         circle->radius = 0.25f;
       },
       boxCircle, true},
      {"wide box, circle beyond",
       [&] {
         place(box, {0, 0}, 0, {4, 1});
         place(circle, {4.5f, 0});
         circle->radius = 0.25f;
       },
       boxCircle, false},
      {"offset box",
       [&] {
         place(box, {0, 0});
         // The box now covers x from 4 to 6 while its object stays at 0. The next case puts the
         // circle on the object and finds nothing there.
         box->offset = {5, 0};
         place(circle, {5.75f, 0});
       },
       boxCircle, true},
      {"offset box leaves its object",
       [&] {
         box->offset = {5, 0};
         place(circle, {0, 0});
       },
       boxCircle, false},
      {"boxes edge to edge",
       [&] {
         // Takes back the offset of the cases before, without which the box would not be where the
         // rest of the list expects it.
         box->offset = {};
         place(box, {0, 0});
         place(other, {2, 0});
       },
       boxBox, true},
      {"boxes apart",
       [&] {
         place(other, {2.125f, 0});
       },
       boxBox, false},
      {"turned box's corner in the other",
       [&] {
         // The turned corner reaches back to 2.3 - 1.414 = 0.886, inside the other box's side at
         // 1. From 2.5 in the next case it gets only to 1.086.
         place(other, {2.3f, 0}, 45);
       },
       boxBox, true},
      {"turned box's corner short",
       [&] {
         place(other, {2.5f, 0}, 45);
       },
       boxBox, false},
      {"turned box near the corner, bounds overlap only",
       [&] {
         // The bounds of the turned box begin near 0.786 on both axes and so overlap the first
         // box. Along the diagonal the centres are about 3.11 apart, while the half extents add up
         // to only 1.414 + 1, so the shapes are separate.
         place(other, {2.2f, 2.2f}, 45);
       },
       boxBox, false},
      {"circles touching",
       [&] {
         place(round, {0, 0});
         place(circle, {1.5f, 0});
         circle->radius = 0.5f;
       },
       circles, true},
      {"circles apart",
       [&] {
         place(circle, {1.625f, 0});
       },
       circles, false},
      {"circle grows with its larger scale",
       [&] {
         // The larger scale factor applies to the radius: 0.5 times 3 is 1.5, which with the other
         // radius of 1 just spans the distance of 2.5.
         place(circle, {0, 2.5f}, 0, {1, 3});
       },
       circles, true},
  };
  for (const Case& c : cases) {
    c.arrange();
    EXPECT_EQ(c.test(), c.overlap) << c.what;
  }
}

TEST_F(PhysicsTest, APointFindsTheCollidersUnderItNearestFirst) {
  BoxCollider2D* back = Box("Back", {0, 0}, {4, 4});
  // A smaller z is nearer, so Front at -1 comes before Back at 5 although Back was created first.
  back->transform().SetPosition(Vec3{0, 0, 5});
  CircleCollider2D* front = Circle("Front", {0, 0}, 1);
  front->transform().SetPosition(Vec3{0, 0, -1});
  BoxCollider2D* off = Box("Off", {0, 0}, {4, 4});
  off->SetEnabled(false);
  Box("Hidden", {0, 0}, {4, 4})->gameObject().SetActive(false);
  front->gameObject().AddComponent<BoxCollider2D>()->size = {0.5f, 0.5f};

  auto hits = engine::Physics2D::OverlapPointAll({0.1f, 0.1f});
  // Three hits from two objects, because Front's circle and its small box both lie under the
  // point. The disabled collider and the one on an inactive object are left out.
  ASSERT_EQ(hits.size(), 3u);
  EXPECT_EQ(hits[0]->name(), "Front");
  EXPECT_EQ(hits[1]->name(), "Front");
  EXPECT_EQ(hits[2]->name(), "Back");
  EXPECT_EQ(engine::Physics2D::OverlapPoint({1.5f, 1.5f}), back);
  EXPECT_EQ(engine::Physics2D::OverlapPoint({3, 3}), nullptr);

  // The pointer's raycaster finds the physics through the runtime.
  auto* raycaster = test.runtime().FindSystem<engine::Collider2DRaycaster>();
  ASSERT_EQ(raycaster, physics);
  // The raycaster answers in objects, not colliders, so Front appears once here despite its two
  // hits above.
  auto objects = raycaster->OverlapPoint({0.1f, 0.1f});
  ASSERT_EQ(objects.size(), 2u);
  EXPECT_EQ(objects[0], &front->gameObject());
  EXPECT_EQ(objects[1], &back->gameObject());
}

}  // namespace
