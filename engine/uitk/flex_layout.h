#pragma once

#include <optional>

#include "engine/core/math.h"
#include "engine/uitk/element.h"

namespace engine::uitk {

// The flexible box layout over a styled tree. A flex item's automatic minimum size is 0 (as in
// most native flexbox engines), so a long text wraps or clips instead of widening its row.
// Subtrees whose style, content and given size are unchanged keep their last layout.
class FlexLayout {
 public:
  // Lays `root` out in a box of `size` panel units.
  static void Layout(Element& root, Vec2 size);
  // The border-box size `element` takes to fit its content at `width` (none: its own width).
  static Vec2 FitContent(Element& element, std::optional<float> width);

 private:
  using Size = std::optional<float>;
  struct Item;
  struct Line;

  // The border-box size of `element` at the given border-box sizes (none: fit its content);
  // when `commit`, also places its children.
  static Vec2 Node(Element& element, Size width, Size height, Size containingWidth, bool commit);
  static Vec2 Measure(Element& element, Size width, Size height, Size containingWidth);
  static void Commit(Element& element, Vec2 size, Size containingWidth);
  static void PlaceAbsolute(Element& child, const Element& parent, Vec2 size);
};

}  // namespace engine::uitk
