#pragma once

#include <cstdint>
#include <functional>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/accounts/membership_parent_session.h"

// Wraps every sign-in: a session obtained while the app's session changed is dropped with
// "account_changed" instead of being accepted.
class MembershipAuthenticationGuard {
 public:
  using Revision = std::function<std::int64_t()>;
  using Authenticate =
      std::function<engine::Task<MembershipParentSession>(engine::CancellationToken)>;
  using Accept =
      std::function<engine::Task<void>(MembershipParentSession, engine::CancellationToken)>;

  static engine::Task<void> RunAsync(Revision currentRevision, Authenticate authenticate,
                                     Accept accept, engine::CancellationToken token);
};
