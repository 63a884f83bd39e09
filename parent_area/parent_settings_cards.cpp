/*
 * Lays out the Settings page as two columns of cards, with a footer built by a separate call.
 * Build returns the app library element still empty, for the caller to fill. Taps on the child
 * profile card go out through the kit as action ids.
 */
#include "parent_area/parent_settings_cards.h"

#include "membership/accounts/membership_text.h"
#include "parent_area/parent_audio_card.h"

using engine::uitk::Element;

Element* ParentSettingsCards::Build(const ParentPageContext& page, Element& content) {
  const ParentViewKit& kit = page.kit;
  Element* grid = content.Add<Element>();
  grid->AddClass("jx-grid");
  Element* left = grid->Add<Element>();
  ParentViewKit::AddClasses(*left, {"jx-column", "jx-column-left"});
  Element* right = grid->Add<Element>();
  right->AddClass("jx-column");

  ParentAudioCard::Build(page, *left);
  BuildChildrenCard(page, *left);

  Element* apps = kit.Card(*right, "Included apps", "grid");
  Element* library = apps->Add<Element>("parent-app-library");
  Element* deep = right->Add<Element>();
  ParentViewKit::AddClasses(*deep, {"jx-card", "jx-deep-card"});
  kit.Row(*deep, "Parent account", "profile", "parent");
  kit.Row(*deep, "Help", "help", "help")->AddClass("jx-no-divider");
  return library;
}

void ParentSettingsCards::BuildChildrenCard(const ParentPageContext& page, Element& column) {
  const ParentViewKit& kit = page.kit;
  Element* card = column.Add<Element>();
  ParentViewKit::AddClasses(*card, {"jx-card", "jx-children"});
  kit.Text(*card, "Child profiles", {"jx-section-title"}, ParentViewKit::Weight::Bold);
  // The callback refers to the kit itself and not to the page context, so the kit must outlive the
  // button but the context need not.
  kit.Underlined(*card, "View all", {"jx-child-link"}, [&kit] { kit.Send("profiles"); });
  // With no child selected the card ends here, with just its title and the link to all profiles.
  if (!page.snapshot.Selected) return;
  // Copied so that a later tap does not depend on the snapshot still being there.
  std::string id = page.snapshot.Selected->id;
  kit.ProfileChip(*card, *page.snapshot.Selected, id, [&kit, id] { kit.Send("edit", id); });
}

void ParentSettingsCards::BuildFooter(const ParentPageContext& page, Element& safe) {
  const ParentViewKit& kit = page.kit;
  Element* footer = safe.Add<Element>();
  footer->AddClass("jx-footer");
  // The app name is translated by itself before it fills {0}, so the pattern's own text stays the
  // same for any app.
  kit.FooterLink(*footer, MembershipText::F("Rate {0}", {MembershipText::T(page.bindings.AppName)}),
                 "star", "rate");
  Element* social = footer->Add<Element>();
  social->AddClass("jx-social");
  kit.FooterLink(*social, MembershipText::T("Facebook"), "facebook", "facebook");
  kit.FooterLink(*social, MembershipText::T("Instagram"), "instagram", "instagram");
}
