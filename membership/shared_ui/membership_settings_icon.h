#pragma once

#include <string>
#include <string_view>

#include "engine/uitk/element.h"

namespace engine::uitk {
class Painter2D;
}

// One small icon of the membership screens drawn as strokes on a 24 × 24 grid stretched over
// the content box, in the element's text colour, so it follows the theme and its button's state.
// Clicks pass through it to the button underneath.
class MembershipSettingsIcon : public engine::uitk::Element {
 public:
  explicit MembershipSettingsIcon(std::string symbol);
  std::string_view typeName() const override { return "MembershipSettingsIcon"; }

  const std::string& symbol() const { return symbol_; }
  // The strokes of `symbol` (the default glyph for an unknown name) over `content`.
  static void Draw(std::string_view symbol, engine::uitk::Painter2D& painter,
                   const engine::uitk::Box& content, engine::Color color);

 private:
  std::string symbol_;
};
