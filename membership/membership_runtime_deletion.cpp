// Deleting the parent account: the maker's deletion service removes it, then this device signs
// the parent out and tells the plug-in to forget what it discovered.
#include "engine/async/operation_canceled.h"
#include "membership/accounts/membership_native_bridge.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_service_urls.h"
#include "membership/transport/web_membership_transport.h"

namespace {

// Build setting: the word the deletion service requires in every request. A protocol constant,
// never what the parent typed.
constexpr char kDeletionConfirmation[] = "DELETE_PARENT_ACCOUNT";
constexpr int kDeletionTimeoutSeconds = 120;

engine::Task<void> ClearDiscoveryQuietly(engine::CancellationToken token) {
  MembershipNativeRequest request;
  request.operation = "clearDiscovery";
  try {
    co_await MembershipNativeBridge::Instance().SendAsync(request, token,
                                                          MembershipNativeBridge::kTimeoutMs);
  } catch (...) {
    // The account is gone already; what the plug-in remembers of it is its own affair.
  }
}

}  // namespace

MembershipRuntime::DeletionRequest::DeletionRequest() : confirmation(kDeletionConfirmation) {}

engine::Task<void> MembershipRuntime::DeleteParentAccountAsync(engine::CancellationToken token) {
  RequireHost();
  if (!IsSignedIn()) throw MembershipException(MembershipCodes::kSignInRequired, 0);
  const std::int64_t revision = ParentSessionRevision();
  Session session = Host()->Client()->ParentSession();
  WebMembershipTransport transport(MembershipServiceUrls::AccountDeletion(),
                                   kDeletionTimeoutSeconds, false, false);
  DeletionReply reply = co_await transport.SendAsync<DeletionReply>(
      "POST", "/v1/account/delete", engine::json::WriteRecord(DeletionRequest{}), session->Ticket(),
      token);
  if (ParentSessionRevision() != revision)
    throw MembershipException(MembershipCodes::kAccountChanged, 0);
  if (!reply.accepted) throw MembershipException(MembershipCodes::kAccountDeletionUnavailable, 0);
  co_await SignOutAsync(token);
  co_await ClearDiscoveryQuietly(token);
}
