#pragma once

#include "engine/core/signal.h"
#include "engine/uitk/element.h"

namespace engine::uitk {

// A clipped viewport over a content container that scrolls vertically, without drawn bars.
// Dragging the content, the mouse wheel over it and, while the focus is in it, Up, Down, Page Up,
// Page Down, Home, End and Space (Shift+Space back) scroll it; the offset stays within the
// content. What it cannot scroll further passes on to a scroll view around it.
class ScrollView : public Element {
 public:
  explicit ScrollView(std::string name = "");
  std::string_view typeName() const override { return "ScrollView"; }

  // Put the scrolled elements here.
  Element& content() { return *content_; }
  float scrollOffset() const { return offset_; }
  void SetScrollOffset(float offset);
  // The largest offset at the last layout.
  float maxOffset() const;
  // Scrolls the least that brings `element` (inside the content) into view.
  void ScrollTo(const Element& element);

  Signal<float> ScrollChanged;

  // Without a height of its own the view is as tall as its content, up to its maximum height.
  std::optional<Vec2> MeasureContent(std::optional<float> width) const override;

  static constexpr float kLineStep = 40;
  static constexpr float kWheelStep = 48;

 protected:
  void KeepInView(const Element& descendant) override { ScrollTo(descendant); }

 private:
  // Scrolls by `by`; whether the offset moved.
  bool ScrollBy(float by);
  // How far a key scrolls; none for a key that does not.
  std::optional<float> KeyStep(const UiEvent& event) const;

  Element* content_;
  float offset_ = 0;
  std::optional<float> dragFrom_;
  float dragOffset_ = 0;
};

}  // namespace engine::uitk
