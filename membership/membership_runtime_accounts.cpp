// The account operations of MembershipRuntime: each backend call goes through a new account
// client, and every step after a wait checks that the parent is still the one it started with.
#include <utility>

#include "membership/accounts/membership_authentication_guard.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/membership_runtime.h"
#include "membership/membership_runtime_host.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/web_membership_transport.h"

namespace {

[[noreturn]] void Fail(std::string_view code) {
  throw MembershipException(code, 0);
}

MembershipRuntimeHost& RequiredHost() {
  MembershipRuntime::RequireHost();
  return *MembershipRuntime::Host();
}

std::function<bool()> WhileAt(std::int64_t revision) {
  return [revision] { return MembershipRuntime::ParentSessionRevision() == revision; };
}

using Authenticate = MembershipAuthenticationGuard::Authenticate;

engine::Task<void> SignInThroughGuard(Authenticate authenticate, engine::CancellationToken token) {
  MembershipRuntimeHost& host = RequiredHost();
  co_await MembershipAuthenticationGuard::RunAsync(
      &MembershipRuntime::ParentSessionRevision, std::move(authenticate),
      &MembershipRuntime::SetParentSessionAsync, token);
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  co_await host.RefreshAccountSetupAsync(token);
  if (MembershipRuntime::ParentSessionRevision() != revision)
    Fail(MembershipCodes::kAccountChanged);
}

}  // namespace

engine::Task<void> MembershipRuntime::SignInWithEmailAsync(std::string email, std::string password,
                                                           engine::CancellationToken token) {
  return SignInThroughGuard(
      [email = std::move(email), password = std::move(password)](engine::CancellationToken t) {
        return PlayFabMembershipAccounts::CreateForTitle().SignInWithEmailAsync(email, password, t);
      },
      std::move(token));
}

engine::Task<void> MembershipRuntime::RegisterWithEmailAsync(std::string email,
                                                             std::string password,
                                                             engine::CancellationToken token) {
  // Registration does not look at who is signed in: a new account replaces the parent.
  return SignInThroughGuard(
      [email = std::move(email), password = std::move(password)](engine::CancellationToken t) {
        return PlayFabMembershipAccounts::CreateForTitle().RegisterWithEmailAsync(email, password,
                                                                                  t);
      },
      std::move(token));
}

engine::Task<void> MembershipRuntime::AddEmailLoginAsync(std::string email, std::string password,
                                                         engine::CancellationToken token) {
  MembershipRuntimeHost& host = RequiredHost();
  Session session = host.Client()->ParentSession();
  const std::int64_t revision = ParentSessionRevision();
  co_await PlayFabMembershipAccounts::CreateForTitle().AddEmailLoginAsync(
      session, std::move(email), std::move(password), WhileAt(revision), token);
  if (ParentSessionRevision() != revision) Fail(MembershipCodes::kAccountChanged);
  host.ClearAccountSetup();
  co_await host.RefreshAccountSetupAsync(token);
}

engine::Task<void> MembershipRuntime::SignInWithAppleAsync(bool create,
                                                           engine::CancellationToken /*token*/) {
  return engine::FromException(std::make_exception_ptr(MembershipException(
      create ? MembershipCodes::kEmailRegistrationRequired : MembershipCodes::kEmailSignInRequired,
      0)));
}

engine::Task<void> MembershipRuntime::SendPasswordResetAsync(std::string email,
                                                             engine::CancellationToken token) {
  return PlayFabMembershipAccounts::CreateForTitle().SendPasswordResetAsync(std::move(email),
                                                                            std::move(token));
}

engine::Task<void> MembershipRuntime::RefreshEmailVerificationAsync(
    engine::CancellationToken token) {
  MembershipRuntimeHost& host = RequiredHost();
  co_await host.RefreshEmailVerificationAsync(std::move(token), true);
}

engine::Task<MembershipEmailResendResult> MembershipRuntime::ResendEmailVerificationAsync(
    engine::CancellationToken token) {
  MembershipRuntimeHost& host = RequiredHost();
  if (!IsSignedIn()) Fail(MembershipCodes::kSignInRequired);
  Session session = host.Client()->ParentSession();
  const std::int64_t revision = ParentSessionRevision();
  MembershipEmailResend resend(std::make_shared<WebMembershipTransport>(
      MembershipEmailResend::ServiceUrl(), MembershipEmailResend::kTimeoutSeconds, false, false));
  co_return co_await resend.SendAsync(
      session, [revision] { return IsSignedIn() && ParentSessionRevision() == revision; }, token);
}
