#pragma once

#include <string>
#include <utility>

// A signed-in parent: the account id and the backend session ticket that acts for them. Made
// without checks; the client checks a session when it is set.
class MembershipParentSession {
 public:
  MembershipParentSession(std::string accountId, std::string ticket)
      : accountId_(std::move(accountId)), ticket_(std::move(ticket)) {}

  const std::string& AccountId() const { return accountId_; }
  const std::string& Ticket() const { return ticket_; }

  // The same session: both texts equal.
  bool operator==(const MembershipParentSession& other) const = default;

 private:
  std::string accountId_;
  std::string ticket_;
};
