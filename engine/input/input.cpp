#include "engine/input/input.h"

#include "engine/core/process_local.h"

namespace engine {
namespace {

struct InputState {
  bool multiTouch = true;
  Vec2 mousePosition;
};

InputState& State() {
  static ProcessLocal<InputState> state;
  return *state;
}

}  // namespace

bool Input::multiTouchEnabled() {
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
