#include "engine/input/input.h"

#include "engine/core/process_state.h"

namespace engine {
namespace {

struct InputState {
  bool multiTouch = true;
  Vec2 mousePosition;
};

InputState& State() {
  static InputState state;
  return state;
}

const bool kResetRegistered = (ProcessState::AddResetHook([] { State() = InputState{}; }), true);

}  // namespace

bool Input::multiTouchEnabled() {
  static_cast<void>(kResetRegistered);
  return State().multiTouch;
}

void Input::SetMultiTouchEnabled(bool enabled) {
  State().multiTouch = enabled;
}

Vec2 Input::mousePosition() {
  return State().mousePosition;
}

void Input::SetMousePosition(Vec2 position) {
  State().mousePosition = position;
}

}  // namespace engine
