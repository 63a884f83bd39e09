/*
 * Lets the parent area's child form stand alone for a host that saves the profile itself. Present
 * makes the inner settings view on first need, a save there goes through Forward to one of the
 * host's outlets, and the host answers with SetState, which does nothing before that view exists.
 */
#include "parent_area/membership_parent_profile_view.h"

#include "engine/core/game_object.h"

MembershipParentProfileView* MembershipParentProfileView::Create(engine::GameObject& parent) {
  auto* object = engine::GameObject::Create("PellmoorFirstProfile", &parent);
  return object->AddComponent<MembershipParentProfileView>();
}

void MembershipParentProfileView::Present(bool required) {
  if (!required) {
    Hide();
    return;
  }
  gameObject().SetActive(true);
  if (!view_) {
    // Default bindings: no app delegates, so no first-profile id and no script font.
    view_ = MembershipParentSettingsView::Create(
        gameObject(), std::make_shared<MembershipParentSettingsBindings>());
    view_->ProfileSaveRequested = [this](const ParentChildProfile& profile, bool) {
      Forward(profile);
    };
  }
  // Presenting again would start a new form and lose what was typed.
  if (view_->IsVisible()) return;
  MembershipParentSettingsSnapshot snapshot;
  snapshot.ProfilesLoaded = true;
  snapshot.SignedIn = true;
  view_->PresentProfile(snapshot, std::nullopt, ProfileFormPage::First);
}

void MembershipParentProfileView::Forward(const ParentChildProfile& profile) {
  if (ProfileSaveRequested)
    ProfileSaveRequested(profile);
  else if (SaveRequested)
    SaveRequested(profile.name, profile.age);
}

void MembershipParentProfileView::SetState(bool busy, std::string_view status) {
  if (!view_) return;
  view_->SetBusy(busy);
  // A status passed together with busy is dropped; the line stays empty until a call with busy
  // false.
  view_->SetMessage(busy ? std::string_view() : status);
}

void MembershipParentProfileView::Hide() {
  if (view_) view_->Hide();
}
