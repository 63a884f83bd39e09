#pragma once

#include "engine/uitk/element.h"
#include "engine/uitk/scroll_view.h"

// The thin thumb beside a scrolling page, since the page's own bars are hidden: shown only while
// the content is taller than its viewport, and following the scroll offset.
class ParentScrollIndicator {
 public:
  static engine::uitk::Element* Attach(engine::uitk::Element& safe,
                                       engine::uitk::ScrollView& scroll);
  static void Place(engine::uitk::Element& indicator, engine::uitk::ScrollView& scroll);
};
