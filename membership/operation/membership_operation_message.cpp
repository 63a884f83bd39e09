#include "membership/operation/membership_operation_message.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <utility>

#include "membership/transport/membership_text_measure.h"

namespace {

struct ReferenceEntry {
  std::string_view code;
  std::string_view entry;
};

constexpr std::array<ReferenceEntry, 10> kReferences{{
    {.code = "store_unavailable", .entry = "S01"},
    {.code = "native_store_timeout", .entry = "S05"},
    {.code = "service_unavailable", .entry = "N01"},
    {.code = "request_timeout", .entry = "N02"},
    {.code = "invalid_service_response", .entry = "N03"},
    {.code = "sign_in_required", .entry = "A01"},
    {.code = "parent_sign_in_failed", .entry = "A02"},
    {.code = "account_changed", .entry = "A03"},
    {.code = "email_registration_required", .entry = "A04"},
    {.code = "parent_account_required", .entry = "A05"},
}};

struct MessageText {
  std::string_view title;
  std::string_view body;
  std::string_view action;
};

constexpr MessageText kSignInFailed{
    .title = "We couldn't sign you in",
    .body = "Check your email and password, then try again. You can also use Forgot password.",
    .action = "Back to account"};

constexpr MessageText kTryAgain{.title = "Please try again",
                                .body = "Please check your connection and try again.",
                                .action = "OK"};

// Checked in order; the first row naming the code wins.
struct MessageRow {
  std::array<std::string_view, 3> codes;
  MessageText text;
};

constexpr std::array<MessageRow, 7> kMessages{{
    {.codes = {"parent_email_in_use"},
     .text = {.title = "This email already has an account",
              .body = "Sign in with that email, or use Forgot password to recover your account.",
              .action = "OK"}},
    {.codes = {"parent_account_mismatch"},
     .text = {.title = "Try your existing account",
              .body = "Those details belong to a different account. Your current account and "
                      "progress are unchanged.",
              .action = "Back to account"}},
    {.codes = {"parent_account_not_found"},
     .text = {.title = "No account with that email",
              .body = "We couldn't find a parent account with that email address. Check the "
                      "spelling, or create an account if you don't have one yet.",
              .action = "Back to account"}},
    {.codes = {"parent_email_details_invalid", "parent_sign_in_failed", "invalid_password"},
     .text = kSignInFailed},
    {.codes = {"account_deleted"},
     .text = {.title = "Account deletion in progress",
              .body = "This parent account is being deleted. Please wait a minute, then sign in "
                      "or create an account again.",
              .action = "Back to account"}},
    {.codes = {"parent_account_unavailable"},
     .text = {.title = "This email can't be used",
              .body = "This email belongs to an account that is still being deleted. Use a "
                      "different email address, or try again later.",
              .action = "Back to account"}},
    {.codes = {"parent_registration_failed"},
     .text = {.title = "We couldn't create the account",
              .body = "Check the email and password and try again, or sign in if you already "
                      "have an account.",
              .action = "Back to account"}},
}};

// The rest of the credential and e-mail family shows the sign-in message.
constexpr std::array<std::string_view, 4> kSignInFamily{"password", "login", "parent_sign_in",
                                                        "email"};

MembershipOperationMessage Make(const MessageText& text) {
  return {std::string(text.title), std::string(text.body), std::string(text.action)};
}

std::uint32_t Fnv1a(std::string_view code) {
  std::uint32_t hash = 0x811C9DC5u;
  auto mix = [&](std::uint32_t unit) {
    hash ^= unit;
    hash *= 0x01000193u;
  };
  // Over UTF-16 units, as the references were first made.
  for (std::size_t at = 0; at < code.size();) {
    char32_t point = MembershipTextMeasure::NextCodePoint(code, at);
    if (point < 0x10000) {
      mix(point);
      continue;
    }
    point -= 0x10000;
    mix(0xD800 + (point >> 10));
    mix(0xDC00 + (point & 0x3FF));
  }
  return hash;
}

}  // namespace

MembershipOperationMessage::MembershipOperationMessage(std::string title, std::string body,
                                                       std::string actionLabel)
    : title_(std::move(title)), body_(std::move(body)), actionLabel_(std::move(actionLabel)) {}

MembershipOperationMessage& MembershipOperationMessage::WithReference(std::string reference) {
  reference_ = std::move(reference);
  return *this;
}

MembershipOperationMessage MembershipOperationMessage::ForError(std::string_view code) {
  return ForErrorText(code).WithReference(SupportReference(code));
}

MembershipOperationMessage MembershipOperationMessage::ForErrorText(std::string_view code) {
  for (const MessageRow& row : kMessages)
    for (std::string_view rowCode : row.codes)
      if (!rowCode.empty() && rowCode == code) return Make(row.text);
  if (!code.empty())
    for (std::string_view part : kSignInFamily)
      if (code.find(part) != std::string_view::npos) return Make(kSignInFailed);
  return Make(kTryAgain);
}

std::string MembershipOperationMessage::SupportReference(std::string_view code) {
  if (code.empty()) return "JX-X0000";
  for (const ReferenceEntry& reference : kReferences)
    if (reference.code == code) return "JX-" + std::string(reference.entry);
  char digits[5];
  std::snprintf(digits, sizeof digits, "%04X", static_cast<unsigned>(Fnv1a(code) & 0xFFFFu));
  return "JX-X" + std::string(digits);
}
