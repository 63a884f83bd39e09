/*
 * Tests SDL input in two layers. Events built by hand first go straight to the pointer translator,
 * which turns mouse, finger and wheel input into pointer events in pixels, with y counted from the
 * bottom. Then events pushed into SDL's queue reach a backend on the dummy video driver, and a
 * step of the runtime carries them on to the components. Results are turned into short strings, so
 * one comparison covers kind, pointer, position and order.
 */
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

#include "engine/backends/sdl/sdl_backend.h"
#include "engine/backends/sdl/sdl_pointer_translator.h"
#include "engine/core/game_object.h"
#include "engine/core/pointer_handlers.h"
#include "engine/core/screen.h"
#include "support/log_capture.h"
#include "support/test_runtime.h"
#include "ui_test_scene.h"

using engine::PointerEvent;
using engine::SdlPointerTranslator;
using engine::SdlWindowMetrics;
using engine::Vec2;

namespace {

// A window of 800 x 600 points drawn at 1600 x 1200 pixels.
constexpr SdlWindowMetrics kHighDpi{800, 600, 1600, 1200};

// Window points go in, not pixels. A which of SDL_TOUCH_MOUSEID marks an event that SDL made from
// a touch.
SDL_Event MouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT, Uint32 which = 0) {
  SDL_Event event{};
  event.type = type;
  event.button.x = x;
  event.button.y = y;
  event.button.button = button;
  event.button.which = which;
  return event;
}

// SDL gives finger positions as fractions of the window from 0 to 1, with y running down. The
// default touch id stands for a real touch device, as opposed to SDL_MOUSE_TOUCHID.
SDL_Event Finger(Uint32 type, SDL_FingerID finger, float x, float y, SDL_TouchID touch = 1) {
  SDL_Event event{};
  event.type = type;
  event.tfinger.type = type;
  event.tfinger.fingerId = finger;
  event.tfinger.touchId = touch;
  event.tfinger.x = x;
  event.tfinger.y = y;
  return event;
}

std::string Describe(const std::optional<PointerEvent>& event) {
  if (!event) return "none";
  // Indexed by the value of the event's kind, so the names must keep the order of that enum.
  // Positions below are cut to whole pixels.
  const char* kinds[] = {"Down", "Move", "Up", "Scroll"};
  return std::string(kinds[static_cast<int>(event->kind)]) + "(" +
         std::to_string(event->pointerId) + ")@" +
         std::to_string(static_cast<int>(event->position.x)) + "," +
         std::to_string(static_cast<int>(event->position.y));
}

TEST(SdlPointerTranslatorTest, MouseIsPointerMinusOneInPixelsFromTheBottom) {
  SdlPointerTranslator translator;
  // Two pixels to a point: x 10 becomes 20, and y 20 becomes 40 from the top, which is 1200 - 40 =
  // 1160 from the bottom.
  EXPECT_EQ(Describe(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 20), kHighDpi)),
            "Down(-1)@20,1160");
  SDL_Event motion{};
  motion.type = SDL_MOUSEMOTION;
  motion.motion.x = 400;
  motion.motion.y = 600;
  EXPECT_EQ(Describe(translator.Translate(motion, kHighDpi)), "Move(-1)@800,0");
  EXPECT_EQ(Describe(translator.Translate(MouseButton(SDL_MOUSEBUTTONUP, 800, 0), kHighDpi)),
            "Up(-1)@1600,1200");
  // Other buttons, and the mouse events SDL makes up from touches, are not pointers.
  EXPECT_EQ(Describe(translator.Translate(MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_RIGHT),
                                          kHighDpi)),
            "none");
  EXPECT_EQ(
      Describe(translator.Translate(
          MouseButton(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID), kHighDpi)),
      "none");
}

TEST(SdlPointerTranslatorTest, FingersGetSmallIdsThatAreFreedOnLift) {
  SdlPointerTranslator translator;
  auto translate = [&](SDL_Event e) { return Describe(translator.Translate(e, kHighDpi)); };
  // x is 0.5 * 1600 = 800; y is 0.25 * 1200 = 300 from the top, so 900 from the bottom.
  EXPECT_EQ(translate(Finger(SDL_FINGERDOWN, 91234, 0.5f, 0.25f)), "Down(0)@800,900");
  EXPECT_EQ(translate(Finger(SDL_FINGERDOWN, 7, 0, 1)), "Down(1)@0,0");
  EXPECT_EQ(translate(Finger(SDL_FINGERMOTION, 91234, 1, 0)), "Move(0)@1600,1200");
  EXPECT_EQ(translate(Finger(SDL_FINGERUP, 91234, 1, 0)), "Up(0)@1600,1200");
  // Finger 7 still holds id 1, so the new finger gets 0, the id freed by the lift just before.
  EXPECT_EQ(translate(Finger(SDL_FINGERDOWN, 555, 0, 0)), "Down(0)@0,1200");
  EXPECT_EQ(translate(Finger(SDL_FINGERMOTION, 91234, 0, 0)), "none");  // lifted already
  // SDL can also make touches up from the mouse. They are dropped, or one press would arrive as
  // two pointers.
  EXPECT_EQ(translate(Finger(SDL_FINGERDOWN, 8, 0, 0, SDL_MOUSE_TOUCHID)), "none");
  EXPECT_EQ(translate(Finger(SDL_FINGERUP, 7, 0, 1)), "Up(1)@0,0");
}

TEST(SdlPointerTranslatorTest, TheWheelScrollsWhereTheMouseIsInEitherDirectionSetting) {
  SdlPointerTranslator translator;
  SDL_Event wheel{};
  wheel.type = SDL_MOUSEWHEEL;
  wheel.wheel.mouseX = 100;
  wheel.wheel.mouseY = 500;
  // Only the precise value is set and the whole-number y stays 0, so the expected -1.5 can come
  // from nowhere else.
  wheel.wheel.preciseY = -1.5f;
  wheel.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  auto scroll = translator.Translate(wheel, kHighDpi);
  EXPECT_EQ(Describe(scroll), "Scroll(-1)@200,200");
  EXPECT_EQ(scroll->scrollDelta, (Vec2{0, -1.5f}));
  // With the flipped setting SDL reports the wheel's values with the opposite sign, so the
  // translator turns them back: -1.5 becomes 1.5.
  wheel.wheel.direction = SDL_MOUSEWHEEL_FLIPPED;
  EXPECT_EQ(translator.Translate(wheel, kHighDpi)->scrollDelta, (Vec2{0, 1.5f}));
  wheel.wheel.which = SDL_TOUCH_MOUSEID;
  EXPECT_EQ(Describe(translator.Translate(wheel, kHighDpi)), "none");
}

// Remembers what the application told its components.
class AppEvents : public engine::Component, public engine::IPointerClickHandler {
 public:
  explicit AppEvents(std::vector<std::string>& log) : log_(log) {}
  void OnApplicationPause(bool paused) override { log_.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { log_.push_back(focused ? "focus" : "blur"); }
  void OnPointerClick(const engine::PointerEventData& e) override {
    log_.push_back("click(" + std::to_string(e.pointerId) + ")");
  }

 private:
  std::vector<std::string>& log_;
};

class SdlBackendTest : public ::testing::Test {
 protected:
  // SDL's dummy video driver needs no display.
  SdlBackendTest() {
    // Set before Install, because SDL picks its driver when video starts. The destructor takes the
    // hint back so that it does not reach later tests.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    backend_ = engine::SdlBackend::Install(test_.runtime(), {640, 360, "Horlune"});
  }
  ~SdlBackendTest() override { SDL_ResetHint(SDL_HINT_VIDEODRIVER); }

  void PushWindowEvent(Uint8 kind) {
    SDL_Event event{};
    event.type = SDL_WINDOWEVENT;
    event.window.event = kind;
    // SDL copies the event into its queue, so the local may go out of scope.
    SDL_PushEvent(&event);
  }

  testing_support::TestRuntime test_;
  // What Install returned; the tests check it for null before they use it.
  engine::SdlBackend* backend_ = nullptr;
};

TEST_F(SdlBackendTest, WindowEventsReachTheRuntime) {
  ASSERT_NE(backend_, nullptr);
  EXPECT_EQ(engine::Screen::width(), 640);
  EXPECT_EQ(engine::Screen::height(), 360);
  std::vector<std::string> log;
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  // Spans the whole canvas, so the click at 100, 100 lands on the object that keeps the log.
  ui_test::MakeImage("Area", &canvas->gameObject(), {0, 0}, {1, 1})
      ->gameObject()
      .AddComponent<AppEvents>(log);
  test_.Step();

  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  // Minimized a second time on purpose: the expected log has a single "pause", so a repeated state
  // is not passed on.
  PushWindowEvent(SDL_WINDOWEVENT_MINIMIZED);
  PushWindowEvent(SDL_WINDOWEVENT_RESTORED);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  SDL_Event down = MouseButton(SDL_MOUSEBUTTONDOWN, 100, 100);
  SDL_Event up = MouseButton(SDL_MOUSEBUTTONUP, 100, 100);
  SDL_PushEvent(&down);
  SDL_PushEvent(&up);
  test_.Step();
  EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause", "resume", "focus", "click(-1)"}));
  // Losing the focus and being minimized must not count as a wish to quit; only SDL_QUIT below
  // does.
  EXPECT_FALSE(test_.runtime().quitRequested());

  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  test_.Step();
  EXPECT_TRUE(test_.runtime().quitRequested());
}

// A device that lost its textures gets the unchanged frame drawn again, uploading anew.
TEST_F(SdlBackendTest, AfterTheDeviceLostItsTexturesTheFrameIsDrawnAgain) {
  ASSERT_NE(backend_, nullptr);
  engine::Canvas* canvas = ui_test::MakeCanvas("Canvas");
  ui_test::MakeImage("Area", &canvas->gameObject(), {0, 0}, {1, 1});
  test_.Step();
  // The starting point: once a frame is presented, an unchanged one is not wanted, so the flag
  // seen in the loop comes from the reset event.
  ASSERT_FALSE(backend_->WantsUnchangedFrame());

  testing_support::LogCapture log;
  for (Uint32 kind : {SDL_RENDER_TARGETS_RESET, SDL_RENDER_DEVICE_RESET}) {
    SDL_Event reset{};
    reset.type = kind;
    SDL_PushEvent(&reset);
    // Called by hand to take in the event without drawing. A whole step would also draw the frame
    // and lower the flag before it could be checked.
    backend_->EarlyUpdate();
    EXPECT_TRUE(backend_->WantsUnchangedFrame()) << kind;
    test_.Step();
    EXPECT_FALSE(backend_->WantsUnchangedFrame()) << kind << ": drawn and presented";
  }
  EXPECT_EQ(log.Count(engine::LogLevel::Error), 0);
}

}  // namespace
