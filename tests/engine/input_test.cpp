#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_backend.h"
#include "engine/core/game_object.h"
#include "engine/core/pointer_handlers.h"
#include "engine/core/runtime.h"
#include "engine/core/runtime_system.h"
#include "engine/core/screen.h"
#include "engine/input/event_system.h"
#include "engine/input/collider_2d_raycaster.h"
#include "engine/input/input.h"
#include "engine/input/input_queue.h"
#include "engine/input/pointer_raycast.h"
#include "engine/render/camera.h"
#include "engine/render/sprite_renderer.h"
#include "support/log_capture.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::GameObject;
using engine::PointerEventData;
using engine::PointerRaycast;
using engine::Vec2;

namespace {

std::string Format(Vec2 v) {
  return std::to_string(static_cast<int>(v.x)) + "," + std::to_string(static_cast<int>(v.y));
}

// Writes every pointer event it gets as "name:Kind(id)@x,y".
class Recorder : public engine::Component,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::IBeginDragHandler,
                 public engine::IDragHandler,
                 public engine::IEndDragHandler {
 public:
  Recorder(std::vector<std::string>& log, bool drags) : log_(log), drags_(drags) {}
  void OnPointerDown(const PointerEventData& e) override { Note("Down", e); }
  void OnPointerUp(const PointerEventData& e) override { Note("Up", e); }
  void OnPointerClick(const PointerEventData& e) override { Note("Click", e); }
  void OnBeginDrag(const PointerEventData& e) override { Note("BeginDrag", e); }
  void OnDrag(const PointerEventData& e) override {
    if (drags_) Note("Drag", e);
  }
  void OnEndDrag(const PointerEventData& e) override { Note("EndDrag", e); }

 private:
  void Note(const char* kind, const PointerEventData& e) {
    log_.push_back(name() + ":" + kind + "(" + std::to_string(e.pointerId) + ")@" +
                   Format(e.position));
  }
  std::vector<std::string>& log_;
  bool drags_;
};

// Only taps: no drag interfaces, so moving never starts a drag.
class TapRecorder : public engine::Component,
                    public engine::IPointerDownHandler,
                    public engine::IPointerUpHandler,
                    public engine::IPointerClickHandler {
 public:
  explicit TapRecorder(std::vector<std::string>& log) : log_(log) {}
  void OnPointerDown(const PointerEventData&) override { log_.push_back(name() + ":Down"); }
  void OnPointerUp(const PointerEventData&) override { log_.push_back(name() + ":Up"); }
  void OnPointerClick(const PointerEventData&) override { log_.push_back(name() + ":Click"); }

 private:
  std::vector<std::string>& log_;
};

// Stands in for the 2D physics: axis-aligned boxes by object.
class FakeColliders : public engine::RuntimeSystem, public engine::Collider2DRaycaster {
 public:
  void Add(GameObject* object, engine::Rect box) { boxes_.push_back({object, box}); }
  std::vector<GameObject*> OverlapPoint(Vec2 point) override {
    std::vector<GameObject*> hits;
    for (auto& [object, box] : boxes_)
      if (object && box.Contains(point)) hits.push_back(object.get());
    return hits;
  }

 private:
  std::vector<std::pair<engine::Ref<GameObject>, engine::Rect>> boxes_;
};

class InputTest : public ::testing::Test {
 protected:
  InputTest() : pointer_(test_) { engine::HeadlessBackend::Install(test_.runtime(), {400, 200}); }

  engine::Image* FullImage(engine::Canvas* canvas, const char* name) {
    return ui_test::MakeImage(name, &canvas->gameObject(), {0, 0}, {1, 1});
  }
  engine::Image* Panel(engine::Canvas* canvas, const char* name, Vec2 min, Vec2 max) {
    return ui_test::MakeImage(name, &canvas->gameObject(), min, max);
  }
  std::string HitAt(Vec2 point) {
    GameObject* hit = PointerRaycast::Topmost(point);
    return hit ? hit->name() : "nothing";
  }

  testing_support::TestRuntime test_;
  testing_support::PointerScript pointer_;
  std::vector<std::string> log_;
};

TEST_F(InputTest, HitsFollowTheDrawingOrderOfCanvases) {
  engine::Canvas* first = ui_test::MakeCanvas("First");
  FullImage(first, "FirstImage");
  engine::Canvas* second = ui_test::MakeCanvas("Second");
  engine::Image* secondImage = FullImage(second, "SecondImage");
  EXPECT_EQ(HitAt({10, 10}), "SecondImage");  // same order: the later one is on top
  first->SetSortingOrder(0);
  EXPECT_EQ(HitAt({10, 10}), "FirstImage");  // raised
  second->SetSortingOrder(5);
  EXPECT_EQ(HitAt({10, 10}), "SecondImage");  // higher order
  first->SetSortingOrder(2);
  EXPECT_EQ(HitAt({10, 10}), "SecondImage");  // raising does not beat a higher order

  secondImage->SetRaycastTarget(false);
  EXPECT_EQ(HitAt({10, 10}), "FirstImage");
  secondImage->SetRaycastTarget(true);
  secondImage->gameObject().SetLayer(engine::kIgnoreRaycastLayer);
  EXPECT_EQ(HitAt({10, 10}), "FirstImage");
  secondImage->gameObject().SetLayer(engine::kDefaultLayer);
  second->GetComponent<engine::GraphicRaycaster>()->SetEnabled(false);
  EXPECT_EQ(HitAt({10, 10}), "FirstImage");  // a canvas without a raycaster only draws
  second->GetComponent<engine::GraphicRaycaster>()->SetEnabled(true);
  second->gameObject().SetActive(false);
  EXPECT_EQ(HitAt({10, 10}), "FirstImage");
  first->SetEnabled(false);
  EXPECT_EQ(HitAt({10, 10}), "nothing");
}

TEST_F(InputTest, WithinACanvasLaterSiblingsAndChildrenAreOnTop) {
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  engine::Image* back = Panel(canvas, "Back", {0, 0}, {1, 1});
  ui_test::MakeImage("Child", &back->gameObject(), {0, 0}, {0.5f, 1});
  Panel(canvas, "Front", {0.75f, 0}, {1, 1});
  EXPECT_EQ(HitAt({50, 100}), "Child");
  EXPECT_EQ(HitAt({250, 100}), "Back");
  EXPECT_EQ(HitAt({350, 100}), "Front");
  // Transparent images still catch the pointer (input blockers are invisible).
  canvas->gameObject()
      .transform()
      .Find("Front")
      ->gameObject()
      .GetComponent<engine::Image>()
      ->SetColor(engine::Color::Clear());
  EXPECT_EQ(HitAt({350, 100}), "Front");
}

TEST_F(InputTest, CollidersAreHitBelowAllCanvasesThroughTheMainCamera) {
  auto* colliders = test_.runtime().AddSystem(std::make_unique<FakeColliders>());
  GameObject* cameraObject = GameObject::Create("Main Camera");
  cameraObject->SetTag(engine::Camera::kMainCameraTag);
  cameraObject->transform().SetPosition({0, 0, -10});
  cameraObject->AddComponent<engine::Camera>()->SetOrthographicSize(1);  // 100 px per unit

  auto item = [&](const char* name, float z, int order) {
    GameObject* object = GameObject::Create(name);
    object->transform().SetPosition({0, 0, z});
    object->AddComponent<engine::SpriteRenderer>()->SetSortingOrder(order);
    colliders->Add(object, {-1, -1, 2, 2});
    return object;
  };
  GameObject* house = item("House", 0, 0);
  GameObject* tree = item("Tree", 0, 0);
  EXPECT_EQ(HitAt({200, 100}), "Tree");  // later in the scene
  house->GetComponent<engine::SpriteRenderer>()->SetSortingOrder(3);
  EXPECT_EQ(HitAt({200, 100}), "House");
  house->SetLayer(engine::kIgnoreRaycastLayer);
  EXPECT_EQ(HitAt({200, 100}), "Tree");
  tree->transform().SetPosition({0, 0, 5});
  GameObject* cloud = item("Cloud", -2, 0);
  EXPECT_EQ(HitAt({200, 100}), "Cloud");  // nearer the camera
  cloud->SetActive(false);
  EXPECT_EQ(HitAt({200, 100}), "Tree");
  EXPECT_EQ(HitAt({350, 100}), "nothing");  // 1.5 units right: outside every box

  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  Panel(canvas, "Bar", {0, 0}, {1, 0.2f});
  EXPECT_EQ(HitAt({200, 20}), "Bar");
  EXPECT_EQ(HitAt({200, 100}), "Tree");
}

TEST_F(InputTest, TapDeliversDownUpAndClickToTheHandlerAbove) {
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  engine::Image* button = Panel(canvas, "Button", {0, 0}, {0.5f, 1});
  button->gameObject().AddComponent<TapRecorder>(log_);
  // The hit image is a child; its handler is on the parent.
  ui_test::MakeImage("Label", &button->gameObject(), {0, 0}, {1, 1});

  pointer_.Tap({100, 100});
  EXPECT_EQ(log_, (std::vector<std::string>{"Button:Down", "Button:Up", "Button:Click"}));

  // A disabled handler is passed over for the next one up the tree.
  log_.clear();
  canvas->gameObject().AddComponent<TapRecorder>(log_);
  button->GetComponent<TapRecorder>()->SetEnabled(false);
  pointer_.Tap({100, 100});
  EXPECT_EQ(log_, (std::vector<std::string>{"Canvas:Down", "Canvas:Up", "Canvas:Click"}));
}

TEST_F(InputTest, PressCapturesThePointerAndReleaseElsewhereIsNoClick) {
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  Panel(canvas, "Left", {0, 0}, {0.5f, 1})->gameObject().AddComponent<TapRecorder>(log_);
  Panel(canvas, "Right", {0.5f, 0}, {1, 1})->gameObject().AddComponent<TapRecorder>(log_);

  pointer_.Down({100, 100});
  pointer_.Move({300, 100});
  pointer_.Up({300, 100});
  EXPECT_EQ(log_, (std::vector<std::string>{"Left:Down", "Left:Up"}));

  // Without anything to drag, moving away and back still clicks.
  log_.clear();
  pointer_.Drag({100, 100}, {150, 150});
  EXPECT_EQ(log_, (std::vector<std::string>{"Left:Down", "Left:Up", "Left:Click"}));
}

TEST_F(InputTest, DragBeginsAtTenPixelsAndEndsInsteadOfAClick) {
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  Panel(canvas, "Knob", {0, 0}, {0.5f, 1})->gameObject().AddComponent<Recorder>(log_, true);

  pointer_.Down({100, 100});
  pointer_.Move({106, 107.9f});  // 9.9 pixels away: still a press
  EXPECT_EQ(log_, (std::vector<std::string>{"Knob:Down(-1)@100,100"}));
  pointer_.Move({106, 108});  // 10 pixels
  pointer_.Move({300, 50});   // far outside the knob: still the knob's drag
  pointer_.Move({300, 50});   // no movement, no drag event
  pointer_.Up({310, 40});
  EXPECT_EQ(log_, (std::vector<std::string>{"Knob:Down(-1)@100,100", "Knob:BeginDrag(-1)@106,108",
                                            "Knob:Drag(-1)@106,108", "Knob:Drag(-1)@300,50",
                                            "Knob:Up(-1)@310,40", "Knob:EndDrag(-1)@310,40"}));
}

TEST_F(InputTest, TheDragThresholdGrowsWithTheWindowHeightButNeverBelowTenPixels) {
  struct Case {
    int height;
    float threshold;
  };
  for (const Case& c : {Case{200, 10.0f}, Case{1080, 10.0f}, Case{1620, 15.0f},
                        Case{2160, 20.0f}}) {
    engine::Screen::SetSize(400, c.height);
    EXPECT_FLOAT_EQ(engine::EventSystem::DragThreshold(), c.threshold) << c.height;
  }
}

TEST_F(InputTest, OnATallWindowAWobblyTapStaysAClick) {
  engine::Screen::SetSize(400, 2160);
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  Panel(canvas, "Card", {0, 0}, {1, 1})->gameObject().AddComponent<Recorder>(log_, true);
  pointer_.Down({100, 100});
  pointer_.Move({112, 108});  // 14.4 pixels: a drag on a small window, a wobble on this one
  pointer_.Up({112, 108});
  EXPECT_EQ(log_, (std::vector<std::string>{"Card:Down(-1)@100,100", "Card:Up(-1)@112,108",
                                            "Card:Click(-1)@112,108"}));
}

TEST_F(InputTest, DragEventDataCarriesPressPositionAndDelta) {
  struct Seen {
    Vec2 press, delta;
  };
  static std::vector<Seen> seen;
  seen.clear();
  class Dragger : public engine::Component, public engine::IDragHandler {
   public:
    void OnDrag(const PointerEventData& e) override { seen.push_back({e.pressPosition, e.delta}); }
  };
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  FullImage(canvas, "Area")->gameObject().AddComponent<Dragger>();
  pointer_.Down({50, 50});
  pointer_.Move({70, 50});
  pointer_.Move({75, 60});
  pointer_.Up({75, 60});
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].press, Vec2(50, 50));
  EXPECT_EQ(seen[0].delta, Vec2(20, 0));
  EXPECT_EQ(seen[1].delta, Vec2(5, 10));
  EXPECT_EQ(engine::Input::mousePosition(), Vec2(75, 60));
}

TEST_F(InputTest, FingersKeepTheirIdsAndEachHasItsOwnPress) {
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  Panel(canvas, "Left", {0, 0}, {0.5f, 1})->gameObject().AddComponent<Recorder>(log_, false);
  Panel(canvas, "Right", {0.5f, 0}, {1, 1})->gameObject().AddComponent<Recorder>(log_, false);

  pointer_.Down({100, 100}, 0);
  pointer_.Down({300, 100}, 3);
  pointer_.Up({300, 100}, 3);
  pointer_.Up({100, 100}, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"Left:Down(0)@100,100", "Right:Down(3)@300,100",
                                            "Right:Up(3)@300,100", "Right:Click(3)@300,100",
                                            "Left:Up(0)@100,100", "Left:Click(0)@100,100"}));
}

TEST_F(InputTest, WithMultiTouchOffExtraFingersAreIgnoredUntilTheyLift) {
  engine::Input::SetMultiTouchEnabled(false);
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  Panel(canvas, "Left", {0, 0}, {0.5f, 1})->gameObject().AddComponent<Recorder>(log_, true);
  Panel(canvas, "Right", {0.5f, 0}, {1, 1})->gameObject().AddComponent<Recorder>(log_, true);

  pointer_.Down({100, 100}, 0);
  pointer_.Down({300, 100}, 1);
  pointer_.Move({300, 180}, 1);
  pointer_.Up({100, 100}, 0);
  pointer_.Move({300, 20}, 1);  // still the ignored finger, though the first has lifted
  pointer_.Up({300, 20}, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Left:Down(0)@100,100", "Left:Up(0)@100,100",
                                            "Left:Click(0)@100,100"}));
  log_.clear();
  pointer_.Tap({300, 100}, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"Right:Down(1)@300,100", "Right:Up(1)@300,100",
                                            "Right:Click(1)@300,100"}));
}

TEST_F(InputTest, ALostReleaseEndsTheOldPressBeforeTheNextOne) {
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  FullImage(canvas, "Area")->gameObject().AddComponent<TapRecorder>(log_);
  pointer_.Down({100, 100});
  pointer_.Down({120, 100});
  pointer_.Up({120, 100});
  EXPECT_EQ(log_, (std::vector<std::string>{"Area:Down", "Area:Up", "Area:Click", "Area:Down",
                                            "Area:Up", "Area:Click"}));
}

TEST_F(InputTest, TheNoPointerIdIsRefused) {
  testing_support::LogCapture log;
  engine::InputQueue::Push({engine::PointerEvent::Kind::Down, -100, {1, 1}});
  EXPECT_TRUE(engine::InputQueue::TakeAll().empty());
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "-100"));
}

TEST_F(InputTest, AFailingHandlerIsLoggedAndTheFrameGoesOn) {
  class Throws : public engine::Component, public engine::IPointerDownHandler {
   public:
    void OnPointerDown(const PointerEventData&) override { throw std::runtime_error("boom"); }
  };
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  GameObject* area = &FullImage(canvas, "Area")->gameObject();
  area->AddComponent<Throws>();
  area->AddComponent<TapRecorder>(log_);
  testing_support::LogCapture log;
  pointer_.Tap({100, 100});
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "boom"));
  EXPECT_EQ(log_, (std::vector<std::string>{"Area:Up", "Area:Click"}));
}

}  // namespace
