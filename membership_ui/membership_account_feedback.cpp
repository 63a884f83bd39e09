#include "membership_ui/membership_account_feedback.h"

#include <array>

namespace {

struct StatusRow {
  std::string_view code;
  std::string_view status;
};

constexpr std::array kStatuses{
    StatusRow{.code = "parent_email_details_invalid",
              .status = "Please check the email address and password."},
    StatusRow{.code = "parent_sign_in_failed",
              .status = "We couldn't sign in. Check your email and password and try again."},
    StatusRow{.code = "parent_account_not_found",
              .status = "No account with that email. Check the spelling, or create an account."},
    StatusRow{.code = "account_changed",
              .status = "The parent account changed. Please sign in again."},
    StatusRow{.code = "parent_email_in_use",
              .status = "That email already has an account. Please sign in."},
    StatusRow{.code = "parent_account_unavailable",
              .status = "That account is still being deleted. Please try again a little later."},
    StatusRow{.code = "parent_account_mismatch",
              .status = "Those details belong to another account. Your existing account has not "
                        "been replaced."},
};

constexpr std::string_view kGenericStatus =
    "We couldn't finish checking your account. Please try again.";

}  // namespace

std::string MembershipAccountFeedback::Status(const std::optional<std::string>& code) {
  if (code)
    for (const StatusRow& row : kStatuses)
      if (row.code == *code) return std::string(row.status);
  return std::string(kGenericStatus);
}

bool MembershipAccountFeedback::OffersSignIn(const std::optional<std::string>& code,
                                             bool cardOpen) {
  return cardOpen && code == "parent_email_in_use";
}

bool MembershipAccountFeedback::CanClose(bool firstProfilePending) {
  return !firstProfilePending;
}
