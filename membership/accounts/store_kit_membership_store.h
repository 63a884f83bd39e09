#pragma once

#include <optional>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "membership/accounts/membership_native_messages.h"
#include "membership/accounts/membership_parent_session.h"

// The runtime host's client of the session store that the maker's apps share through the native
// plug-in. One "initialize" is kept for the life of the store and sent again only after it
// failed; it runs under its own 60-s bound, so one caller's cancel never fails the others.
class StoreKitMembershipStore {
 public:
  static bool IsSupported();

  // None when no session is saved. All three fail with the bridge's failures or with
  // "native_session_invalid".
  engine::Task<std::optional<MembershipParentSession>> LoadParentSessionAsync(
      engine::CancellationToken token);
  engine::Task<void> SaveParentSessionAsync(MembershipParentSession session,
                                            engine::CancellationToken token);
  engine::Task<void> ClearParentSessionAsync(engine::CancellationToken token);

  static std::optional<MembershipParentSession> DecodeSavedSession(
      const std::optional<MembershipNativeResponse>& response);

 private:
  engine::Task<void> InitializeAsync(engine::CancellationToken token);
  engine::Task<MembershipNativeResponse> SendAfterInitialize(MembershipNativeRequest request,
                                                             engine::CancellationToken token);

  std::optional<engine::Task<MembershipNativeResponse>> initialized_;
};
