#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "membership/operation/membership_operation_message.h"

namespace {

TEST(MembershipSupportReference, NamesTableCodesAndHashesTheRest) {
  struct Case {
    std::string_view code;
    const char* reference;
  } cases[] = {
      {std::string_view{}, "JX-X0000"},
      {"", "JX-X0000"},
      {"abc", "JX-XE90B"},
      {"cloud_conflict", "JX-XE819"},
      {"parent_email_in_use", "JX-X60B0"},
      {"account_changed", "JX-A03"},
      {"sign_in_required", "JX-A01"},
      {"store_unavailable", "JX-S01"},
      {"native_store_timeout", "JX-S05"},
      {"service_unavailable", "JX-N01"},
      {"request_timeout", "JX-N02"},
      {"invalid_service_response", "JX-N03"},
      {"parent_sign_in_failed", "JX-A02"},
      {"email_registration_required", "JX-A04"},
      {"parent_account_required", "JX-A05"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(MembershipOperationMessage::SupportReference(c.code), c.reference) << c.code;
}

TEST(MembershipSupportReference, LetterCaseIsHashedNotLookedUp) {
  std::string shouted = MembershipOperationMessage::SupportReference("Account_Changed");
  EXPECT_TRUE(shouted.starts_with("JX-X")) << shouted;
  EXPECT_EQ(shouted.size(), 8u);
  EXPECT_NE(shouted, MembershipOperationMessage::SupportReference("account_changeD"));
}

// The hash counts UTF-16 units: "é" is one unit (0xE9), "😀" two (a surrogate pair).
TEST(MembershipSupportReference, HashesUtf16UnitsNotBytes) {
  EXPECT_EQ(MembershipOperationMessage::SupportReference("\xC3\xA9"), "JX-X6C44");
  EXPECT_EQ(MembershipOperationMessage::SupportReference("\xF0\x9F\x98\x80"), "JX-XC4B8");
}

struct Row {
  std::string_view code;
  const char* title;
  const char* action;
};

constexpr const char* kSignIn = "We couldn't sign you in";
constexpr const char* kTryAgain = "Please try again";

TEST(MembershipOperationMessage, EachCodeFindsItsRowInOrder) {
  Row rows[] = {
      {"parent_email_in_use", "This email already has an account", "OK"},
      {"parent_account_mismatch", "Try your existing account", "Back to account"},
      {"parent_account_not_found", "No account with that email", "Back to account"},
      {"parent_email_details_invalid", kSignIn, "Back to account"},
      {"parent_sign_in_failed", kSignIn, "Back to account"},
      {"invalid_password", kSignIn, "Back to account"},
      {"account_deleted", "Account deletion in progress", "Back to account"},
      {"parent_account_unavailable", "This email can't be used", "Back to account"},
      {"parent_registration_failed", "We couldn't create the account", "Back to account"},
      // The credential and e-mail family, by case-sensitive substring.
      {"parent_email_already_set", kSignIn, "Back to account"},
      {"parent_email_required", kSignIn, "Back to account"},
      {"parent_email_check_failed", kSignIn, "Back to account"},
      {"weak_password", kSignIn, "Back to account"},
      {"login_locked", kSignIn, "Back to account"},
      {"parent_sign_in_expired", kSignIn, "Back to account"},
      {"PASSWORD_RESET", kTryAgain, "OK"},
      {"Parent_Email_In_Use", kTryAgain, "OK"},
      {"service_unavailable", kTryAgain, "OK"},
      {"account_changed", kTryAgain, "OK"},
      {"cloud_conflict", kTryAgain, "OK"},
      {"", kTryAgain, "OK"},
      {std::string_view{}, kTryAgain, "OK"},
  };
  for (const Row& row : rows) {
    MembershipOperationMessage message = MembershipOperationMessage::ForError(row.code);
    EXPECT_EQ(message.Title(), row.title) << row.code;
    EXPECT_EQ(message.ActionLabel(), row.action) << row.code;
    EXPECT_EQ(message.Reference(), MembershipOperationMessage::SupportReference(row.code))
        << row.code;
  }
}

TEST(MembershipOperationMessage, CarriesTheBodyOfItsRow) {
  EXPECT_EQ(MembershipOperationMessage::ForError("parent_email_in_use"),
            MembershipOperationMessage("This email already has an account",
                                       "Sign in with that email, or use Forgot password to "
                                       "recover your account.",
                                       "OK")
                .WithReference("JX-X60B0"));
  EXPECT_EQ(MembershipOperationMessage::ForError("parent_sign_in_failed"),
            MembershipOperationMessage("We couldn't sign you in",
                                       "Check your email and password, then try again. You can "
                                       "also use Forgot password.",
                                       "Back to account")
                .WithReference("JX-A02"));
  EXPECT_EQ(MembershipOperationMessage::ForError("service_unavailable").Body(),
            "Please check your connection and try again.");
}

TEST(MembershipOperationMessage, MadeByHandHasNoReferenceUntilGivenOne) {
  MembershipOperationMessage message("Settings couldn't open",
                                     "Please try again. Your saved progress is unchanged.", "OK");
  EXPECT_EQ(message.Reference(), "");
  EXPECT_EQ(&message.WithReference("JX-N01"), &message);
  EXPECT_EQ(message.Reference(), "JX-N01");
}

}  // namespace
