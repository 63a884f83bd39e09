#pragma once

#include <optional>
#include <string>
#include <vector>

#include "membership/accounts/membership_email_verification.h"
#include "membership/profiles/parent_child_profile.h"

// Everything the parent area's view draws a page from. The controller builds a fresh one for
// each presentation and never changes it after handing it over.
struct MembershipParentSettingsSnapshot {
  bool SignedIn = false;
  bool SoundEnabled = false;
  bool MusicEnabled = false;
  bool ProfilesLoaded = false;
  bool CanResend = false;
  bool ResendCoolingDown = false;
  bool ShowMusic = true;
  // One entry per row of the bindings' Switches and Choices; -1 for a choice without a pick.
  std::vector<bool> Switches;
  std::vector<int> Choices;
  std::string Email;
  std::string Language;
  MembershipEmailVerification Verification = MembershipEmailVerification::Unknown;
  std::vector<ParentChildProfile> Profiles;
  // The chosen child, else the first, else none.
  std::optional<ParentChildProfile> Selected;
};
