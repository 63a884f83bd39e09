#pragma once

#include "engine/uitk/element.h"
#include "engine/uitk/tooltip.h"

namespace engine::uitk {

// The tooltip of what the pointer rests on: the text of the nearest element (or ancestor) that
// has one, shown beside it once the pointer has stayed there kDelay seconds, and hidden when the
// pointer leaves it, presses, or the element leaves the panel. It lives in `layer`, a tree the
// panel draws above its document and never hit-tests.
class HoverTooltip {
 public:
  static constexpr float kDelay = 0.5f;

  explicit HoverTooltip(Element& layer);

  const Tooltip& tooltip() const { return *tooltip_; }
  // The pointer is over `hovered` now (null: over nothing of the panel).
  void Hover(Element* hovered);
  // A press: the tooltip goes, and comes back only from another element.
  void Dismiss();
  void Forget(const Element& leaving);

 private:
  void Show();

  Element& layer_;
  Tooltip* tooltip_;
  Element* owner_ = nullptr;
  int pending_ = 0;
};

}  // namespace engine::uitk
