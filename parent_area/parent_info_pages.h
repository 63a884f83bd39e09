#pragma once

#include "engine/uitk/element.h"
#include "parent_area/parent_page_context.h"

// The three pages behind the Settings page: the children, the parent's account and help.
class ParentInfoPages {
 public:
  static void BuildProfiles(const ParentPageContext& page, engine::uitk::Element& content);
  static void BuildAccount(const ParentPageContext& page, engine::uitk::Element& content);
  static void BuildHelp(const ParentPageContext& page, engine::uitk::Element& content);

 private:
  static void BuildVerification(const ParentPageContext& page, engine::uitk::Element& detail);
};
