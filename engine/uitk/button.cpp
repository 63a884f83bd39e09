#include "engine/uitk/button.h"

namespace engine::uitk {

Button::Button(std::string text, std::string name) : Label(std::move(text), std::move(name)) {
  SetFocusable(true);
}

void Button::DefaultAction(UiEvent& event) {
  if (!enabledInHierarchy()) return;
  bool pressed = event.type == EventType::Click ||
                 (event.type == EventType::KeyDown && event.key == Key::Enter);
  if (pressed) Clicked.Emit();
}

}  // namespace engine::uitk
