#pragma once

#include <cstddef>
#include <string_view>

// The one check of session tickets and entity tokens, with a flag for each rule a user adds, so
// that a ticket one place accepts cannot fail every call somewhere else by accident. Length is
// counted in UTF-16 units, white space as Unicode white space.
struct MembershipTicketRule {
  static constexpr std::size_t kMaxUnits = 16384;

  bool requireNonBlank = false;
  bool limitLength = false;
  bool forbidLineBreaks = false;
  bool forbidWhiteSpace = false;

  bool Accepts(std::string_view ticket) const;
};

namespace MembershipTicketRules {

// A bearer ticket on the wire: empty is allowed; at most 16,384 units; no CR or LF.
inline constexpr MembershipTicketRule kTransport{false, true, true, false};
// A held parent session: not blank; at most 16,384 units; no CR or LF; inner spaces are fine.
inline constexpr MembershipTicketRule kSession{true, true, true, false};
// A ticket the account and cloud clients send: not blank, at most 16,384 units, no white space.
inline constexpr MembershipTicketRule kAccountClient{true, true, true, true};
// A ticket the e-mail resend client sends: not blank; the transport checks the rest.
inline constexpr MembershipTicketRule kResend{true, false, false, false};

}  // namespace MembershipTicketRules
