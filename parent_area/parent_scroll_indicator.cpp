/*
 * Keeps a thumb element in step with a scroll view: Attach adds it hidden and connects Place to
 * layout and scroll changes, and Place works out its top and height afresh each time.
 */
#include "parent_area/parent_scroll_indicator.h"

#include "parent_area/parent_view_fitting.h"
#include "parent_area/parent_view_kit.h"

using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::ScrollView;
using engine::uitk::UiEvent;

Element* ParentScrollIndicator::Attach(Element& safe, ScrollView& scroll) {
  Element* indicator = safe.Add<Element>("parent-scroll-indicator");
  indicator->AddClass("jx-scroll-indicator");
  // Lets input through to what lies under the thumb.
  indicator->inlineStyle().picking = engine::uitk::Picking::Ignore;
  ParentViewKit::SetShown(*indicator, false);
  auto place = [indicator, &scroll](UiEvent&) { Place(*indicator, scroll); };
  // The view and its content are watched separately, since either can change height alone. The
  // callbacks hold the indicator and the scroll view by address, so both must exist for as long as
  // the callbacks can run.
  scroll.RegisterCallback(EventType::GeometryChanged, place);
  scroll.content().RegisterCallback(EventType::GeometryChanged, place);
  scroll.ScrollChanged.Connect([indicator, &scroll](float) { Place(*indicator, scroll); });
  return indicator;
}

void ParentScrollIndicator::Place(Element& indicator, ScrollView& scroll) {
  const auto& box = scroll.layoutBox();
  float viewport = scroll.contentBox().height;
  float content = scroll.content().layoutBox().height;
  auto thumb =
      ParentViewFitting::ScrollThumb(box.y, box.height, viewport, content, scroll.scrollOffset());
  ParentViewKit::SetShown(indicator, thumb.has_value());
  if (!thumb) return;
  indicator.inlineStyle().inset[engine::uitk::kTop] = engine::uitk::Length::Px(thumb->top);
  indicator.inlineStyle().height = engine::uitk::Length::Px(thumb->height);
}
