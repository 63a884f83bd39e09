#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/accounts/membership_email_resend.h"
#include "membership/accounts/membership_email_verification.h"
#include "membership/profiles/i_membership_parent_profile_store.h"
#include "membership/profiles/parent_child_profile.h"
#include "parent_area/membership_parent_choice.h"
#include "parent_area/membership_parent_language_pack.h"
#include "parent_area/membership_parent_switch.h"

namespace engine {
class Font;
}  // namespace engine

// How an app describes itself to the parent area, which is written once for all of the maker's
// apps: its id and name, links, sound and music, option rows, languages and voice packs, hooks
// into its own gate and account card, the notices it wants, the child store and the account
// operations. The app owns the record; the area keeps it for its whole life and reads the fields
// whenever it needs them. Every function is called on the main thread; unset ones are empty.
struct MembershipParentSettingsBindings {
  using Cancellable = std::function<engine::Task<void>(engine::CancellationToken)>;

  std::string AppId;
  std::string AppName;
  // No default: an app that sets no safe rating page fails Validate.
  std::string RateUrl;
  std::string FacebookUrl;
  std::string InstagramUrl;
  std::string PrivacyUrl;
  std::string TermsUrl;
  std::string SupportUrl;
  std::function<bool()> SoundEnabled;
  // Unset: the area shows no music row.
  std::function<bool()> MusicEnabled;
  std::function<void(bool)> SetSoundEnabled;
  std::function<void(bool)> SetMusicEnabled;
  // Rows may be held by the app too, which relabels them in place; an empty pointer is no row.
  std::vector<std::shared_ptr<MembershipParentSwitch>> Switches;
  std::vector<std::shared_ptr<MembershipParentChoice>> Choices;
  std::vector<std::shared_ptr<MembershipParentLanguagePack>> LanguagePacks;
  // A font for scripts the area's own font lacks; none (or a failure) means no extra font.
  std::function<std::shared_ptr<engine::Font>()> ScriptFont;
  // The labels the parent may pick, in display order; a label also names its language.
  std::vector<std::string> Languages;
  std::function<std::string()> Language;
  std::function<void(const std::string&)> SetLanguage;
  // The app's parent gate: true when an adult passed it.
  std::function<engine::Task<bool>(engine::CancellationToken)> ConfirmParentAsync;
  std::function<void()> ShowSignIn;
  std::function<void(const std::string&)> OpenExternal;
  std::function<bool(const std::string&)> IsAppInstalled;
  std::function<void(const std::string&)> OpenInstalledApp;
  std::function<void(bool visible)> ParentAreaVisibilityChanged;
  // Told with a copy of the selected child, none after a sign-out or a deletion.
  std::function<void(std::optional<ParentChildProfile>)> ChildSelected;
  // The id the first child of an empty list takes; unset gives a new random id.
  std::function<std::string()> FirstProfileId;
  std::function<engine::Task<MembershipEmailResendResult>(engine::CancellationToken)>
      ResendVerificationAsync;
  std::shared_ptr<IMembershipParentProfileStore> ProfileStore;
  std::function<bool()> IsSignedIn;
  // Empty or none while signed out.
  std::function<std::optional<std::string>()> ParentAccountId;
  std::function<std::optional<std::string>()> ParentEmail;
  std::function<std::int64_t()> ParentSessionRevision;
  std::function<MembershipEmailVerification()> EmailVerification;
  Cancellable RefreshEmailVerificationAsync;
  Cancellable SignOutAsync;
  Cancellable DeleteParentAccountAsync;
  std::function<engine::Task<void>(std::string email, engine::CancellationToken)>
      SendPasswordResetAsync;

  // Sets the maker's five default links and nothing else.
  MembershipParentSettingsBindings();

  // Throws std::invalid_argument with one of four fixed messages when the record cannot drive
  // the area: a missing required binding, bad languages, bad voice packs or an unsafe link.
  void Validate() const;

  // The test every link passes before the area opens it: https without user information, or a
  // plain mailto address without subject or body.
  static bool IsSafeExternalUrl(std::string_view value);
};
