#include <gtest/gtest.h>

#include <string>

#include "membership/transport/ticket_rules.h"

namespace {

namespace Rules = MembershipTicketRules;

TEST(TicketRulesTest, EachPlaceChecksTicketsByItsOwnRule) {
  const std::string longest(16384, 'a');
  const std::string tooLong(16385, 'a');
  // 8,192 characters outside the basic plane are 16,384 UTF-16 units.
  std::string wide;
  for (int i = 0; i < 8192; ++i) wide += "\xf0\x9f\x95\x90";
  struct Case {
    std::string ticket;
    bool transport, session, accountClient, resend;
  };
  const Case cases[] = {
      {"A1B2-C3", true, true, true, true},
      {"", true, false, false, false},
      {"   ", true, false, false, false},
      {"\xe3\x80\x80", true, false, false, false},  // an ideographic space is blank too
      {"abc def", true, true, false, true},
      {"abc\tdef", true, true, false, true},
      {"abc\n", false, false, false, true},
      {"ab\rc", false, false, false, true},
      {longest, true, true, true, true},
      {tooLong, false, false, false, true},
      {wide, true, true, true, true},
      {wide + "a", false, false, false, true},
  };
  for (const auto& c : cases) {
    std::string shown = c.ticket.substr(0, 12);
    EXPECT_EQ(Rules::kTransport.Accepts(c.ticket), c.transport) << shown;
    EXPECT_EQ(Rules::kSession.Accepts(c.ticket), c.session) << shown;
    EXPECT_EQ(Rules::kAccountClient.Accepts(c.ticket), c.accountClient) << shown;
    EXPECT_EQ(Rules::kResend.Accepts(c.ticket), c.resend) << shown;
  }
}

}  // namespace
