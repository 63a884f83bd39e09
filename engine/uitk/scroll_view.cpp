#include "engine/uitk/scroll_view.h"

#include <algorithm>

#include "engine/uitk/flex_layout.h"

namespace engine::uitk {

ScrollView::ScrollView(std::string name) : Element(std::move(name)) {
  content_ = Add<Element>("content-container");
  Style& clip = inlineStyle();
  clip.overflow = Overflow::Hidden;
  Style& content = content_->inlineStyle();
  content.position = Position::Absolute;
  content.inset[kLeft] = Length::Px(0);
  content.inset[kRight] = Length::Px(0);
  content.inset[kTop] = Length::Px(0);
  RegisterCallback(EventType::PointerDown, [this](UiEvent& e) {
    dragFrom_ = e.position.y;
    dragOffset_ = offset_;
  }, true);
  RegisterCallback(EventType::PointerMove, [this](UiEvent& e) {
    if (dragFrom_) SetScrollOffset(dragOffset_ + (*dragFrom_ - e.position.y));
  }, true);
  RegisterCallback(EventType::PointerUp, [this](UiEvent&) { dragFrom_.reset(); }, true);
  RegisterCallback(EventType::GeometryChanged, [this](UiEvent&) { SetScrollOffset(offset_); });
  RegisterCallback(EventType::Wheel, [this](UiEvent& e) {
    if (ScrollBy(-e.wheelDelta.y * kWheelStep)) e.StopPropagation();
  });
  RegisterCallback(EventType::KeyDown, [this](UiEvent& e) {
    std::optional<float> step = KeyStep(e);
    if (step && ScrollBy(*step)) e.StopPropagation();
  });
  SetFocusable(true);
}

bool ScrollView::ScrollBy(float by) {
  float before = offset_;
  SetScrollOffset(offset_ + by);
  return offset_ != before;
}

std::optional<float> ScrollView::KeyStep(const UiEvent& event) const {
  // A page keeps a line of the last one in view.
  float page = std::max(kLineStep, contentBox().height - kLineStep);
  switch (event.key) {
    case Key::Up: return -kLineStep;
    case Key::Down: return kLineStep;
    case Key::PageUp: return -page;
    case Key::PageDown: return page;
    case Key::Space: return event.shift ? -page : page;
    case Key::Home: return -offset_;
    case Key::End: return maxOffset() - offset_;
    default: return std::nullopt;
  }
}

std::optional<Vec2> ScrollView::MeasureContent(std::optional<float> width) const {
  return FlexLayout::FitContent(*content_, width);
}

float ScrollView::maxOffset() const {
  return std::max(0.0f, content_->layoutBox().height - contentBox().height);
}

void ScrollView::SetScrollOffset(float offset) {
  offset = std::clamp(offset, 0.0f, maxOffset());
  if (offset == offset_) return;
  offset_ = offset;
  content_->inlineStyle().inset[kTop] = Length::Px(-offset_);
  ScrollChanged.Emit(offset_);
}

void ScrollView::ScrollTo(const Element& element) {
  Box viewport = contentBox();
  Box target = element.worldBox();
  float top = target.y - viewport.y, bottom = top + target.height;
  if (top < 0) SetScrollOffset(offset_ + top);
  else if (bottom > viewport.height) SetScrollOffset(offset_ + bottom - viewport.height);
}

}  // namespace engine::uitk
