#pragma once

#include "engine/uitk/element.h"
#include "parent_area/parent_page_context.h"

// The Settings page's "Make it feel right" card: sound and music, the app's extra switches,
// its option rows and the language row.
class ParentAudioCard {
 public:
  static engine::uitk::Element* Build(const ParentPageContext& page, engine::uitk::Element& column);

 private:
  static void AddChoiceRow(const ParentPageContext& page, engine::uitk::Element& card, int index);
  static void AddLanguageRow(const ParentPageContext& page, engine::uitk::Element& card);
};
