#pragma once

#include <optional>
#include <string>

// The maker's own web services, build settings all under one origin; tests put a fake at that
// origin as a whole.
class MembershipServiceUrls {
 public:
  // The membership service the runtime host's transport is bound to.
  static std::string Membership();
  // The e-mail verification service, path "/parentEmailVerificationV1".
  static std::string EmailVerification();
  // The account-deletion service, path "/parentAccountDeletionV1".
  static std::string AccountDeletion();
  // None restores the build's origin; a process-state reset does too.
  static void SetOriginForTesting(std::optional<std::string> origin);
};
