#pragma once

#include <string>

namespace engine::uitk {
class Button;
class Element;
class Label;
}  // namespace engine::uitk

// The operation overlay's elements: a dimmed root, the safe area, and the card with its texts,
// progress bar and buttons, built hidden.
struct MembershipOperationCard {
  engine::uitk::Element* root = nullptr;
  engine::uitk::Element* safe = nullptr;
  engine::uitk::Element* card = nullptr;
  engine::uitk::Label* title = nullptr;
  engine::uitk::Label* body = nullptr;
  engine::uitk::Element* track = nullptr;
  engine::uitk::Element* fill = nullptr;
  engine::uitk::Label* hint = nullptr;
  engine::uitk::Button* acknowledge = nullptr;
  engine::uitk::Button* notNow = nullptr;
  engine::uitk::Button* support = nullptr;

  static MembershipOperationCard Build(engine::uitk::Element& root);
  // The support button's caption in the current language, underlined.
  static std::string SupportCaption();
};
