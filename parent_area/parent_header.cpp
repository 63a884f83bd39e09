/*
 * Builds the header row of a parent page and keeps its title in the right place as the layout
 * changes. Build adds title, spacer and close button in that order, and PlaceTitle later moves the
 * title alone.
 */
#include "parent_area/parent_header.h"

#include <algorithm>

#include "engine/uitk/button.h"
#include "membership/shared_ui/membership_haptics.h"

using engine::uitk::Element;
using engine::uitk::EventType;
using engine::uitk::UiEvent;

namespace {

// Pages without a case of their own get the Settings title. Profile forms do not ask, as Build
// gives them no title.
const char* TitleOf(ParentSettingsPage page) {
  switch (page) {
    case ParentSettingsPage::Profiles:
      return "Child profiles";
    case ParentSettingsPage::ParentAccount:
      return "Parent account";
    case ParentSettingsPage::Help:
      return "Help";
    default:
      return "Settings";
  }
}

}  // namespace

Element* ParentHeader::Build(const ParentViewKit& kit, Element& safe, ParentSettingsPage page) {
  Element* header = safe.Add<Element>("parent-header");
  header->AddClass("jx-header");
  bool form = IsProfileFormPage(page);
  if (form) header->AddClass("jx-flow-header");
  Element* title =
      form ? nullptr
           : kit.Text(*header, TitleOf(page), {"jx-heading"}, ParentViewKit::Weight::Bold);
  header->Add<Element>()->AddClass("jx-header-spacer");
  // Returning here leaves the first child's form without a close button.
  if (page == ParentSettingsPage::FirstProfile) {
    kit.Text(*header, "✓ Parent account ready", {"jx-flow-tag"});
    return header;
  }
  bool settings = page == ParentSettingsPage::Settings;
  // The button holds the kit by reference, so the kit must outlive the header.
  auto* close = kit.ButtonOf(*header, "", {"jx-close", "jx-own-haptic"}, [&kit, settings] {
    MembershipHaptics::Tap();
    kit.Send(settings ? "close" : "settings");
  });
  close->SetName("parent-close");
  kit.Icon(*close, settings ? "close" : "back");
  ParentViewKit::SetTooltip(*close, settings ? "Back to play" : "Back to Settings");
  if (title) {
    header->RegisterCallback(EventType::GeometryChanged, [header, title](UiEvent& event) {
      if (event.target == header) PlaceTitle(*header, *title);
    });
  }
  return header;
}

// With title, spacer and button the count is 3, so portrait wants index 2 and the order becomes
// spacer, button, title. Without a root it falls back to first place. A title already there is not
// moved, which spares a needless layout.
void ParentHeader::PlaceTitle(Element& header, Element& title) {
  Element* root = header.root();
  bool portrait = root && root->HasClass("jx-portrait");
  int count = static_cast<int>(header.children().size());
  int wanted = portrait ? count - 1 : 0;
  if (title.IndexInParent() != wanted) title.MoveTo(header, std::clamp(wanted, 0, count));
}
