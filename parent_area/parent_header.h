#pragma once

#include "engine/uitk/element.h"
#include "parent_area/parent_settings_page.h"
#include "parent_area/parent_view_kit.h"

// The row above every page: its title and the way back (close on Settings, back elsewhere, none
// on the first child's form, which cannot be left from here).
class ParentHeader {
 public:
  static engine::uitk::Element* Build(const ParentViewKit& kit, engine::uitk::Element& safe,
                                      ParentSettingsPage page);
  // The title sits last in portrait and first otherwise.
  static void PlaceTitle(engine::uitk::Element& header, engine::uitk::Element& title);
};
