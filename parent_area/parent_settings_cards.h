#pragma once

#include "engine/uitk/element.h"
#include "parent_area/parent_page_context.h"

// The Settings page: two columns of cards (settings and children on the left, the included apps
// and the deeper pages on the right) and the footer of links under the scrolling part.
class ParentSettingsCards {
 public:
  // Fills `content`; returns the element the included apps are listed in.
  static engine::uitk::Element* Build(const ParentPageContext& page,
                                      engine::uitk::Element& content);
  static void BuildFooter(const ParentPageContext& page, engine::uitk::Element& safe);

 private:
  static void BuildChildrenCard(const ParentPageContext& page, engine::uitk::Element& column);
};
