#pragma once

#include "engine/uitk/label.h"

namespace engine::uitk {

// A short text over the document, shown beside an element and kept inside the panel.
class Tooltip : public Label {
 public:
  explicit Tooltip(std::string name = "tooltip");
  std::string_view typeName() const override { return "Tooltip"; }

  // Shows `text` just below `target` (above it when there is no room below).
  void ShowFor(const Element& target, std::string text);
  void Hide();
  bool shown() const { return inlineStyleRead().display != Display::None; }
};

}  // namespace engine::uitk
