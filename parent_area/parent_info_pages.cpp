/*
 * Fills the profiles, account and help pages from the page context's snapshot and sends each
 * button's action name through the kit. The builders only read the snapshot, so a change of state
 * shows when the page is built again. The button callbacks hold the kit by reference, and it must
 * outlive them.
 */
#include "parent_area/parent_info_pages.h"

#include "engine/uitk/button.h"

using engine::uitk::Button;
using engine::uitk::Element;
using Weight = ParentViewKit::Weight;

// The checks run from the outside in: signed out offers sign-in, signed in without loaded profiles
// offers a reload, and only then is the list built. An account with no child yet shows just the
// add button.
void ParentInfoPages::BuildProfiles(const ParentPageContext& page, Element& content) {
  const ParentViewKit& kit = page.kit;
  Element* detail = kit.Detail(content, "Who’s playing?", "Choose a profile or add another child.");
  if (!page.snapshot.SignedIn) {
    kit.Text(*detail, "Sign in to your parent account to view your saved child profiles.",
             {"jx-small"});
    kit.ButtonOf(*detail, "Sign in", {"jx-primary"}, [&kit] { kit.Send("signin"); });
    return;
  }
  if (!page.snapshot.ProfilesLoaded) {
    kit.ButtonOf(*detail, "Try loading profiles again", {"jx-primary"},
                 [&kit] { kit.Send("reload-profiles"); });
    return;
  }
  // Selected may be null when no child is chosen, so it is tested before its id is read.
  std::string selected = page.snapshot.Selected ? page.snapshot.Selected->id : "";
  for (const ParentChildProfile& child : page.snapshot.Profiles) {
    Element* card = detail->Add<Element>();
    ParentViewKit::AddClasses(*card, {"jx-card", "jx-list-profile"});
    // The id is copied into the callbacks, so they do not depend on the snapshot still holding
    // this child when clicked.
    std::string id = child.id;
    kit.ProfileChip(*card, child, selected, [&kit, id] { kit.Send("select", id); });
    kit.Underlined(*card, "Edit", {}, [&kit, id] { kit.Send("edit", id); });
  }
  kit.ButtonOf(*detail, "+  Add a child", {"jx-primary"}, [&kit] { kit.Send("add"); })
      ->SetName("parent-add-child");
}

void ParentInfoPages::BuildAccount(const ParentPageContext& page, Element& content) {
  const ParentViewKit& kit = page.kit;
  if (!page.snapshot.SignedIn) {
    Element* detail =
        kit.Detail(content, "Welcome back", "Sign in to your existing parent account.");
    kit.ButtonOf(*detail, "Sign in", {"jx-primary", "jx-account-signin"},
                 [&kit] { kit.Send("signin"); });
    return;
  }
  // The address is the parent's own data, so it is marked verbatim instead of being treated as a
  // phrase of the page.
  Element* detail =
      kit.Detail(content, "Your parent account", page.snapshot.Email, /*copyIsVerbatim=*/true);
  BuildVerification(page, *detail);
  Element* rows = detail->Add<Element>();
  ParentViewKit::AddClasses(*rows, {"jx-card", "jx-deep-card"});
  kit.Row(*rows, "Reset password", "lock", "reset-password");
  kit.Row(*rows, "Sign out", "profile", "signout");
  kit.Row(*rows, "Delete parent account", "lock", "delete-parent");
}

// Checking and Confirmed need one line and return early. Any other status gets the card and the
// resend button, so a parent whose status is Unknown can still ask for the email.
void ParentInfoPages::BuildVerification(const ParentPageContext& page, Element& detail) {
  const ParentViewKit& kit = page.kit;
  const MembershipParentSettingsSnapshot& s = page.snapshot;
  if (s.Verification == MembershipEmailVerification::Checking) {
    kit.Text(detail, "Checking email status…", {"jx-small"});
    return;
  }
  if (s.Verification == MembershipEmailVerification::Confirmed) {
    kit.Text(detail, "✓ Email verified", {"jx-small"});
    return;
  }
  Element* card = detail.Add<Element>();
  ParentViewKit::AddClasses(*card, {"jx-card", "jx-verification"});
  kit.Icon(*card, "mail");
  Element* copy = card->Add<Element>();
  copy->AddClass("jx-verification-copy");
  bool unknown = s.Verification == MembershipEmailVerification::Unknown;
  kit.Text(*copy, unknown ? "Email status unavailable" : "Verify your email", {"jx-section-title"});
  kit.Text(*copy,
           unknown ? "You can keep playing. We’ll check again when you’re connected."
                   : "Tap the link in your inbox. You can keep playing.",
           {"jx-small"});
  // The wording follows ResendCoolingDown, while CanResend alone decides whether the button works.
  Button* resend = kit.Underlined(
      detail, s.ResendCoolingDown ? "Please wait before resending" : "Resend verification email",
      {}, [&kit] { kit.Send("resend"); });
  resend->SetName("parent-resend");
  resend->SetEnabled(s.CanResend);
  // The support line is for a resend that is off for some reason other than the wait. With
  // CanResend false and the cooldown on, the button's own text explains it; with both false this
  // line does.
  if (!s.CanResend && !s.ResendCoolingDown)
    kit.Text(detail,
             "Email resend is currently unavailable. Please contact support if you need help.",
             {"jx-small"});
}

// Reads nothing from the snapshot, so help looks the same signed in or out.
void ParentInfoPages::BuildHelp(const ParentPageContext& page, Element& content) {
  const ParentViewKit& kit = page.kit;
  Element* detail = kit.Detail(content, "A little help, when you need it.",
                               "We’re happy to help you and your family.");
  Element* rows = detail->Add<Element>();
  ParentViewKit::AddClasses(*rows, {"jx-card", "jx-deep-card"});
  kit.Row(*rows, "Contact support", "mail", "support");
  kit.Row(*rows, "Privacy Policy", "lock", "privacy");
  kit.Row(*rows, "Terms of Use", "settings", "terms");
}
