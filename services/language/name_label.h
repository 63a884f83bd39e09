#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace engine {
class Text;
}

// A child's name on a label: in the font that holds every script whatever the game's language,
// on one line, shrunk down to the label's smallest size and past that cut short with an ellipsis,
// so a long name never leaves its box.
class NameLabel : public engine::Component {
 public:
  static constexpr const char* kEllipsis = "\u2026";

  // Sets the text up for names, between minSize and its present size; the label rides on the
  // text's object.
  static NameLabel* On(engine::Text* text, int minSize);

  void SetName(std::string name);
  const std::string& name() const { return name_; }

  void LateUpdate() override { Fit(); }

 private:
  void Fit();

  engine::Ref<engine::Text> text_;
  std::string name_;
  std::string fittedName_;
  float fittedWidth_ = -1.0f;
};
