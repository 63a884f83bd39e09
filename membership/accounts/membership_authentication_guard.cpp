#include "membership/accounts/membership_authentication_guard.h"

#include <utility>

#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"

engine::Task<void> MembershipAuthenticationGuard::RunAsync(Revision currentRevision,
                                                           Authenticate authenticate, Accept accept,
                                                           engine::CancellationToken token) {
  const std::int64_t started = currentRevision();
  MembershipParentSession session = co_await authenticate(token);
  token.ThrowIfCancellationRequested();
  if (currentRevision() != started) throw MembershipException(MembershipCodes::kAccountChanged, 0);
  co_await accept(std::move(session), token);
}
