#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "membership/accounts/membership_parent_session.h"
#include "membership/transport/i_membership_transport.h"
#include "membership/transport/membership_exception.h"

// Holds the running app's parent session and decides which session may replace which. Every
// change moves the epoch by one, so that waiting operations can tell the session moved.
class MembershipClient {
 public:
  using Session = std::optional<MembershipParentSession>;

  // Fails with "invalid_app" or "transport_required".
  MembershipClient(std::optional<std::string> appId,
                   std::shared_ptr<IMembershipTransport> transport, bool enabled);

  // Returns when condition holds, else fails with the code (status 0).
  static void Require(bool condition, std::string_view code);

  bool SignedIn() const { return session_ && !sessionRejected_; }
  bool RequiresSignIn() const { return session_ && sessionRejected_; }
  Session ParentSession() const { return SignedIn() ? session_ : std::nullopt; }
  std::optional<std::string> RememberedParentAccountId() const;
  std::int64_t ContextRevision() const { return epoch_; }
  bool Enabled() const { return enabled_; }

  bool MatchesSession(const Session& candidate) const;
  bool CanAdoptSession(const Session& candidate, bool allowParentSwitch) const;
  // Fails with "invalid_parent_session" for a session of the wrong form, and with
  // "sign_in_required" for the rejected ticket offered again; the same session changes nothing.
  void SetSession(const Session& parentSession);
  // Marks the held session rejected when captured is still it and error is one of the
  // rejecting codes; raises SessionRejected and returns true then.
  bool RejectSession(const Session& captured, const MembershipException* error);
  void SignOut();

  // Handlers run one by one; one that throws is logged and the next still runs.
  int AddSessionRejected(std::function<void()> handler);
  void RemoveSessionRejected(int id);

  // Where the client's messages go; empty until the runtime host points it at the log.
  static inline std::function<void(std::string_view)> Diagnostic;

 private:
  std::string appId_;
  std::shared_ptr<IMembershipTransport> transport_;
  Session session_;
  bool sessionRejected_ = false;
  // Not an engine::Signal: a handler removed during a notice still hears that notice.
  std::vector<std::pair<int, std::function<void()>>> sessionRejectedHandlers_;
  int nextHandlerId_ = 1;
  std::int64_t epoch_ = 0;
  bool enabled_;
};
