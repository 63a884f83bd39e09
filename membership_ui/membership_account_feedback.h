#pragma once

#include <optional>
#include <string>
#include <string_view>

// What the account card says after a failed step, and the two rules it applies around that: when
// it offers a switch to the sign-in form, and when it may be closed.
class MembershipAccountFeedback {
 public:
  // The English status line for a failure code; a generic line for an unknown code or none.
  static std::string Status(const std::optional<std::string>& code);
  static bool OffersSignIn(const std::optional<std::string>& code, bool cardOpen);
  static bool CanClose(bool firstProfilePending);
};
