#include "membership/transport/ticket_rules.h"

#include "membership/transport/membership_text_measure.h"

bool MembershipTicketRule::Accepts(std::string_view ticket) const {
  std::size_t units = 0;
  bool blank = true;
  for (std::size_t at = 0; at < ticket.size();) {
    char32_t c = MembershipTextMeasure::NextCodePoint(ticket, at);
    units += c > 0xFFFF ? 2 : 1;
    bool space = MembershipTextMeasure::IsWhiteSpace(c);
    blank = blank && space;
    if (forbidLineBreaks && (c == U'\r' || c == U'\n')) return false;
    if (forbidWhiteSpace && space) return false;
  }
  if (requireNonBlank && blank) return false;
  return !limitLength || units <= kMaxUnits;
}
