#include "engine/uitk/screen_facts.h"

#include "engine/core/process_state.h"
#include "engine/core/screen.h"

namespace engine::uitk {
namespace {

struct Facts {
  std::optional<Rect> safeArea;
  std::optional<Rect> keyboard;
};

Facts& TheFacts() {
  static Facts facts;
  return facts;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { TheFacts() = Facts{}; }), true);

}  // namespace

Vec2 ScreenFacts::Size() {
  return {static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
}

Rect ScreenFacts::SafeArea() {
  static_cast<void>(kResetRegistered);
  if (TheFacts().safeArea) return *TheFacts().safeArea;
  Vec2 size = Size();
  return {0, 0, size.x, size.y};
}

void ScreenFacts::SetSafeArea(std::optional<Rect> area) {
  TheFacts().safeArea = area;
}

std::optional<Rect> ScreenFacts::KeyboardArea() {
  static_cast<void>(kResetRegistered);
  return TheFacts().keyboard;
}

void ScreenFacts::SetKeyboardArea(std::optional<Rect> area) {
  TheFacts().keyboard = area;
}

}  // namespace engine::uitk
