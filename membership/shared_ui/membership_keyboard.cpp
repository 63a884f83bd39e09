#include "membership/shared_ui/membership_keyboard.h"

#include "engine/uitk/screen_facts.h"

float MembershipKeyboard::Height() {
  auto area = engine::uitk::ScreenFacts::KeyboardArea();
  return area ? area->height : 0.0f;
}
