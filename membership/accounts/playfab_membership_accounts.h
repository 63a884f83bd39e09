#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/accounts/membership_email_verification.h"
#include "membership/accounts/membership_parent_session.h"
#include "membership/accounts/playfab_account_records.h"
#include "membership/transport/i_membership_transport.h"

// The parent-account calls of the backend: e-mail sign-in and registration, the account's facts,
// adding an e-mail login, the contact e-mail and the password-reset mail. Stateless apart from
// its transport; every reply is checked strictly.
class PlayFabMembershipAccounts {
 public:
  using IsCurrent = std::function<bool()>;

  struct AccountSetup {
    bool HasEmailLogin = false;
    bool HasAppleLogin = false;
    std::optional<std::string> Email;

    bool Recoverable() const { return HasEmailLogin || HasAppleLogin; }
    bool operator==(const AccountSetup&) const = default;
  };

  // A missing transport is a programming fault: std::invalid_argument.
  explicit PlayFabMembershipAccounts(std::shared_ptr<IMembershipTransport> transport);
  // On the backend title's address with a 15-s time-out.
  static PlayFabMembershipAccounts CreateForTitle();

  engine::Task<MembershipParentSession> SignInWithEmailAsync(std::string email,
                                                             std::string password,
                                                             engine::CancellationToken token);
  engine::Task<MembershipParentSession> RegisterWithEmailAsync(std::string email,
                                                               std::string password,
                                                               engine::CancellationToken token);
  engine::Task<AccountSetup> GetAccountSetupAsync(std::optional<MembershipParentSession> session,
                                                  engine::CancellationToken token);
  engine::Task<void> AddEmailLoginAsync(std::optional<MembershipParentSession> session,
                                        std::string email, std::string password,
                                        IsCurrent isCurrent, engine::CancellationToken token);
  engine::Task<MembershipEmailVerification> EnsureContactEmailAsync(
      std::optional<MembershipParentSession> session, IsCurrent isCurrent,
      engine::CancellationToken token, bool updateExistingContact);
  engine::Task<void> SendPasswordResetAsync(std::string email, engine::CancellationToken token);

  static MembershipEmailVerification ContactState(
      const std::optional<playfab_account_records::ContactEmail>& contact);
  // Fails with "password_reset_unavailable" for a title without a template.
  static std::string RecoveryTemplateForTitle(const std::string& titleId);
  // "playfab:" + the title id + ":" + the player id in upper case.
  static std::string AccountIdFor(const std::string& playFabId);

 private:
  std::shared_ptr<IMembershipTransport> transport_;
};

// Whether the account card should offer adding an e-mail login.
class MembershipAccountMigrationPolicy {
 public:
  static bool NeedsEmail(bool signedIn,
                         const std::optional<PlayFabMembershipAccounts::AccountSetup>& setup);
};
