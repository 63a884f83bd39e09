#include <gtest/gtest.h>

#include <chrono>

#include "engine/backends/headless/headless_backend.h"
#include "engine/backends/sdl/frame_pacer.h"
#include "engine/core/game_object.h"
#include "engine/core/pointer_handlers.h"
#include "engine/core/screen.h"
#include "engine/render/fonts.h"
#include "engine/render/image.h"
#include "engine/render/text.h"
#include "support/pointer_script.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::Color;
using engine::Vec2;

namespace {

// Slides its object one pixel right each frame for as many frames as it is told, then rests.
class Slide : public engine::Component {
 public:
  explicit Slide(int frames) : framesLeft_(frames) {}
  void Update() override {
    if (framesLeft_ <= 0) return;
    --framesLeft_;
    engine::Transform& rect = transform();
    rect.SetAnchoredPosition(rect.anchoredPosition() + Vec2{1, 0});
  }

 private:
  int framesLeft_;
};

// Turns its image red when pressed.
class RedWhenPressed : public engine::Component, public engine::IPointerDownHandler {
 public:
  void OnPointerDown(const engine::PointerEventData&) override {
    gameObject().GetComponent<engine::Image>()->SetColor(Color{1, 0, 0, 1});
  }
};

class FrameSkipTest : public ::testing::Test {
 protected:
  FrameSkipTest()
      : backend_(engine::HeadlessBackend::Install(test_.runtime(), {200, 100, true, true})),
        pointer_(test_) {
    engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
    ui_test::MakeImage("Sky", &canvas->gameObject(), {0, 0}, {1, 1}, Color{0.4f, 0.7f, 1, 1});
    box_ = ui_test::UiObject("Box", &canvas->gameObject(), {0.5f, 0.5f}, {0.5f, 0.5f}, {20, 20});
    box_->AddComponent<engine::Image>();
    label_ = ui_test::UiObject("Label", &canvas->gameObject(), {0, 0}, {1, 0.3f})
                 ->AddComponent<engine::Text>();
    label_->SetFont(engine::Fonts::Get("DejaVu Sans"));
    label_->SetFontSize(14);
    label_->SetText("10:00");
    test_.Step(2);
    settled_ = backend_.framesPresented();
  }

  // Frames drawn since the scene settled.
  int NewFrames() const { return backend_.framesPresented() - settled_; }

  testing_support::TestRuntime test_;
  engine::HeadlessBackend& backend_;
  testing_support::PointerScript pointer_;
  engine::GameObject* box_ = nullptr;
  engine::Text* label_ = nullptr;
  int settled_ = 0;
};

TEST_F(FrameSkipTest, AStillSceneDrawsNoNewFrame) {
  EXPECT_GE(settled_, 1);
  test_.Step(120);
  EXPECT_EQ(NewFrames(), 0);
}

TEST_F(FrameSkipTest, AMovingObjectDrawsExactlyTheFramesItMovesIn) {
  box_->AddComponent<Slide>(12);
  test_.Step(60);
  EXPECT_EQ(NewFrames(), 12);
}

TEST_F(FrameSkipTest, AResizeATextChangeAndAPressEachDrawOneFrame) {
  engine::Screen::SetSize(240, 100);
  test_.Step(30);
  EXPECT_EQ(NewFrames(), 1) << "resize";

  label_->SetText("10:01");
  test_.Step(30);
  EXPECT_EQ(NewFrames(), 2) << "text";
  label_->SetText("10:01");
  test_.Step(30);
  EXPECT_EQ(NewFrames(), 2) << "the same text again";

  box_->AddComponent<RedWhenPressed>();
  pointer_.Down({120, 50});
  pointer_.Up({120, 50});
  test_.Step(30);
  EXPECT_EQ(NewFrames(), 3) << "press";
  // A press that changes nothing on screen draws nothing.
  pointer_.Down({5, 5});
  pointer_.Up({5, 5});
  test_.Step(30);
  EXPECT_EQ(NewFrames(), 3) << "press on the sky";
}

TEST_F(FrameSkipTest, TimedRunsStillDrawEveryFrame) {
  backend_.SetSkipUnchangedFrames(false);
  test_.Step(10);
  EXPECT_EQ(NewFrames(), 10);
}

using Clock = engine::FramePacer::Clock;
using std::chrono::milliseconds;

TEST(FramePacerTest, WaitsOutTheRestOfOneRefreshAfterTheFrameStarted) {
  engine::FramePacer pacer(milliseconds(16));
  Clock::time_point start{};
  EXPECT_EQ(pacer.WaitBeforeNextFrame(start), Clock::duration::zero()) << "no frame yet";
  pacer.FrameStarted(start);
  EXPECT_EQ(pacer.WaitBeforeNextFrame(start + milliseconds(4)), milliseconds(12));
  EXPECT_EQ(pacer.WaitBeforeNextFrame(start + milliseconds(15) + std::chrono::microseconds(500)),
            Clock::duration::zero())
      << "too short to sleep";
  EXPECT_EQ(pacer.WaitBeforeNextFrame(start + milliseconds(40)), Clock::duration::zero())
      << "late";
}

TEST(FramePacerTest, UnknownOrAbsurdRefreshRatesCountAsSixtyHertz) {
  auto sixty = engine::FramePacer::RefreshInterval(60);
  EXPECT_NEAR(std::chrono::duration<double>(sixty).count(), 1.0 / 60, 1e-9);
  for (int rate : {0, -5, 3, 100000}) EXPECT_EQ(engine::FramePacer::RefreshInterval(rate), sixty);
  EXPECT_NEAR(std::chrono::duration<double>(engine::FramePacer::RefreshInterval(144)).count(),
              1.0 / 144, 1e-9);
}

}  // namespace
