#include "membership/accounts/store_kit_membership_store.h"

#include <utility>

#include "engine/async/task_completion_source.h"
#include "engine/async/when_any.h"
#include "membership/accounts/membership_native_bridge.h"
#include "membership/accounts/membership_test_environment.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/ticket_rules.h"

namespace {

bool IsBlank(const std::string& text) {
  return text.find_first_not_of(" \t\r\n\f\v") == std::string::npos;
}

[[noreturn]] void Invalid() {
  throw MembershipException(MembershipCodes::kNativeSessionInvalid, 0);
}

// Waits for a shared operation that this caller does not own: its cancel ends only its own wait.
engine::Task<void> AwaitShared(engine::Task<MembershipNativeResponse> shared,
                               engine::CancellationToken token) {
  engine::TaskCompletionSource<void> cancelled;
  auto registration = token.Register([cancelled]() mutable { cancelled.TrySetCanceled(); });
  co_await engine::WhenAny(shared, cancelled.GetTask());
  token.ThrowIfCancellationRequested();
  static_cast<void>(shared.Result());
}

MembershipNativeRequest Operation(const char* name) {
  MembershipNativeRequest request;
  request.operation = name;
  return request;
}

}  // namespace

bool StoreKitMembershipStore::IsSupported() {
  return MembershipNativeBridge::AndroidSupported();
}

engine::Task<void> StoreKitMembershipStore::InitializeAsync(engine::CancellationToken token) {
  if (!initialized_ || initialized_->IsFaulted() || initialized_->IsCanceled()) {
    MembershipNativeRequest request = Operation("initialize");
    request.receiver = MembershipNativeBridge::kObjectName;
    initialized_ = MembershipNativeBridge::Instance().SendAsync(
        std::move(request), engine::CancellationToken::None(), MembershipNativeBridge::kTimeoutMs);
  }
  return AwaitShared(*initialized_, std::move(token));
}

engine::Task<MembershipNativeResponse> StoreKitMembershipStore::SendAfterInitialize(
    MembershipNativeRequest request, engine::CancellationToken token) {
  co_await InitializeAsync(token);
  // Asked again after the wait: the receiver may have been replaced meanwhile.
  co_return co_await MembershipNativeBridge::Instance().SendAsync(
      std::move(request), token, MembershipNativeBridge::kTimeoutMs);
}

engine::Task<std::optional<MembershipParentSession>>
StoreKitMembershipStore::LoadParentSessionAsync(engine::CancellationToken token) {
  MembershipNativeResponse answer = co_await SendAfterInitialize(Operation("loadSession"), token);
  co_return DecodeSavedSession(answer);
}

engine::Task<void> StoreKitMembershipStore::SaveParentSessionAsync(
    MembershipParentSession session, engine::CancellationToken token) {
  MembershipNativeRequest request = Operation("saveSession");
  request.accountId = session.AccountId();
  request.ticket = session.Ticket();
  co_await SendAfterInitialize(std::move(request), token);
}

engine::Task<void> StoreKitMembershipStore::ClearParentSessionAsync(
    engine::CancellationToken token) {
  co_await SendAfterInitialize(Operation("clearSession"), token);
}

std::optional<MembershipParentSession> StoreKitMembershipStore::DecodeSavedSession(
    const std::optional<MembershipNativeResponse>& response) {
  if (!response) Invalid();
  const auto& session = response->session;
  if (response->sessionState == "absent") {
    if (session && (!session->accountId.empty() || !session->ticket.empty())) Invalid();
    return std::nullopt;
  }
  if (response->sessionState != "present" || !session) Invalid();
  if (IsBlank(session->accountId) ||
      !MembershipTestEnvironment::IsParentAccount(session->accountId) ||
      !MembershipTicketRules::kSession.Accepts(session->ticket))
    Invalid();
  return MembershipParentSession(session->accountId, session->ticket);
}
