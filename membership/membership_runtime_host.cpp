#include "membership/membership_runtime_host.h"

#include <typeinfo>
#include <utility>

#include "engine/async/fire_and_forget.h"
#include "engine/async/operation_canceled.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "membership/membership_runtime.h"
#include "membership/transport/membership_exception.h"
#include "membership/transport/membership_service_urls.h"
#include "membership/transport/web_membership_transport.h"

namespace {

constexpr int kMembershipTimeoutSeconds = 15;

// A failure as one log word: its code, or its type's name. Never its message, which may quote
// a reply.
std::string FailureName(const std::exception& failure) {
  if (const auto* membership = dynamic_cast<const MembershipException*>(&failure))
    return engine::LogSafe(membership->Code());
  return typeid(failure).name();
}

double RealNow() {
  return engine::Clocks::Current().RealSeconds();
}

MembershipRuntimeHost::UtcTime UtcNow() {
  return engine::Clocks::Current().UtcNow();
}

bool StillAt(std::int64_t revision) {
  return MembershipRuntime::ParentSessionRevision() == revision;
}

}  // namespace

void MembershipRuntimeHost::Configure(const std::string& appId, const std::string& /*bundleId*/) {
  store_ = std::make_unique<StoreKitMembershipStore>();
  transport_ = std::make_shared<WebMembershipTransport>(MembershipServiceUrls::Membership(),
                                                        kMembershipTimeoutSeconds, false, false);
  client_ = std::make_unique<MembershipClient>(appId, transport_, true);
  rejectedSubscription_ = client_->AddSessionRejected(&MembershipRuntime::ParentSessionRejected);
  MembershipClient::Diagnostic = [](std::string_view message) {
    engine::Log::Info("[Membership] " + std::string(message));
  };
  initializationTask_ = RestoreAsync();
  nextBackgroundRefresh_ = static_cast<float>(RealNow() + 1.0);
}

engine::Task<void> MembershipRuntimeHost::EnsureInitializedAsync() const {
  return initializationTask_ ? *initializationTask_ : engine::CompletedTask();
}

engine::Task<void> MembershipRuntimeHost::RestoreAsync() {
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  try {
    Session saved = co_await store_->LoadParentSessionAsync({});
    if (saved && MembershipRuntime::RestoreSessionIfCurrent(saved, revision))
      engine::Log::Info("[Membership] parent session restored");
  } catch (const std::exception&) {
    // Nothing saved that can be used: the parent signs in again.
  }
  initialized_ = true;
  RefreshBackground();
}

engine::Task<void> MembershipRuntimeHost::QueueCredentialWriteAsync(
    Session session, std::int64_t revision, engine::CancellationToken token) {
  credentialTail_ =
      WriteCredentialsAfterAsync(credentialTail_, std::move(session), revision, std::move(token));
  return credentialTail_;
}

engine::Task<void> MembershipRuntimeHost::WriteCredentialsAfterAsync(
    engine::Task<void> previous, Session session, std::int64_t revision,
    engine::CancellationToken token) {
  try {
    co_await previous;
  } catch (...) {
    // The earlier write's caller was told; this one goes on.
  }
  // A frame's grace, so that changes made together reach the store as the last of them only.
  co_await engine::YieldFrame();
  if (!StillAt(revision)) co_return;
  if (session) {
    co_await store_->SaveParentSessionAsync(*session, token);
  } else {
    co_await store_->ClearParentSessionAsync(token);
  }
}

engine::Task<void> MembershipRuntimeHost::AdoptAfterResumeAsync() {
  if (client_ && initialized_) {
    try {
      co_await credentialTail_;
    } catch (...) {
    }
    const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
    try {
      Session saved = co_await store_->LoadParentSessionAsync({});
      MembershipRuntime::AdoptSharedSessionIfCurrent(saved, revision);
    } catch (const std::exception&) {
      // The shared store could not be read: this app keeps what it has.
    }
  }
  RefreshBackground();
}

void MembershipRuntimeHost::RefreshBackground() {
  if (!client_ || !initialized_ || refreshRunning_) return;
  engine::FireAndForget(RunBackgroundRefresh(), "Membership background refresh");
}

engine::Task<void> MembershipRuntimeHost::RunBackgroundRefresh() {
  refreshRunning_ = true;
  try {
    co_await RefreshAccountSetupAsync({});
  } catch (...) {
  }
  refreshRunning_ = false;
}

void MembershipRuntimeHost::ClearAccountSetup() {
  emailVerification_ = MembershipEmailVerification::Checking;
  emailTicket_.reset();
  accountSetup_.reset();
  setupTicket_.reset();
}

bool MembershipRuntimeHost::SetupCacheValid(const std::string& ticket) const {
  return setupTicket_ == ticket && accountSetup_ && UtcNow() - setupCheckedAt_ < kFactsLifetime;
}

bool MembershipRuntimeHost::EmailCacheValid(const std::string& ticket) const {
  return emailTicket_ == ticket && UtcNow() - emailCheckedAt_ < kFactsLifetime;
}

engine::Task<void> MembershipRuntimeHost::RefreshAccountSetupAsync(
    engine::CancellationToken token) {
  Session session = client_->ParentSession();
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  if (!session) {
    ClearAccountSetup();
    co_return;
  }
  if (SetupCacheValid(session->Ticket())) co_return;
  std::optional<PlayFabMembershipAccounts::AccountSetup> setup;
  try {
    setup =
        co_await PlayFabMembershipAccounts::CreateForTitle().GetAccountSetupAsync(session, token);
  } catch (const engine::OperationCanceled&) {
    throw;
  } catch (const std::exception& failure) {
    MembershipRuntime::ReportParentAuthenticationFailure(revision, std::current_exception());
    engine::Log::Info("[Membership] account setup unavailable: " + FailureName(failure));
    co_return;
  }
  if (!StillAt(revision)) co_return;
  accountSetup_ = setup;
  setupTicket_ = session->Ticket();
  setupCheckedAt_ = UtcNow();
  if (setup->HasEmailLogin) RefreshEmailVerificationBackground();
}

engine::Task<void> MembershipRuntimeHost::RefreshEmailVerificationAsync(
    engine::CancellationToken token, bool force) {
  Session session = client_ ? client_->ParentSession() : std::nullopt;
  if (!session) return engine::CompletedTask();
  const std::int64_t revision = MembershipRuntime::ParentSessionRevision();
  if (emailCheckTask_ && !emailCheckTask_->IsCompleted() && emailCheckRevision_ == revision)
    return *emailCheckTask_;
  if (!force && EmailCacheValid(session->Ticket())) return engine::CompletedTask();
  emailCheckRevision_ = revision;
  emailCheckTask_ = CheckEmailAsync(*session, revision, std::move(token));
  return *emailCheckTask_;
}

engine::Task<void> MembershipRuntimeHost::CheckEmailAsync(MembershipParentSession session,
                                                          std::int64_t revision,
                                                          engine::CancellationToken token) {
  std::exception_ptr cancelled;
  try {
    MembershipEmailVerification state =
        co_await PlayFabMembershipAccounts::CreateForTitle().EnsureContactEmailAsync(
            session, [revision] { return StillAt(revision); }, token, false);
    if (StillAt(revision)) emailVerification_ = state;
  } catch (const engine::OperationCanceled&) {
    cancelled = std::current_exception();
  } catch (const std::exception& failure) {
    if (StillAt(revision)) {
      emailVerification_ = MembershipEmailVerification::Unknown;
      engine::Log::Info("[Membership] email verification unavailable: " + FailureName(failure));
    }
  }
  if (StillAt(revision)) {
    emailTicket_ = session.Ticket();
    emailCheckedAt_ = UtcNow();
    MembershipRuntime::Changed();
  }
  if (cancelled) std::rethrow_exception(cancelled);
}

void MembershipRuntimeHost::RefreshEmailVerificationBackground() {
  engine::FireAndForget(RefreshEmailVerificationAsync({}, false), "Membership e-mail check");
}

void MembershipRuntimeHost::Update() {
  if (!client_ || RealNow() < nextBackgroundRefresh_) return;
  nextBackgroundRefresh_ = static_cast<float>(RealNow() + kBackgroundRefreshSeconds);
  RefreshBackground();
}

void MembershipRuntimeHost::OnApplicationPause(bool paused) {
  if (paused) return;
  engine::FireAndForget(AdoptAfterResumeAsync(), "Membership resume");
}

void MembershipRuntimeHost::OnDestroy() {
  if (client_) client_->RemoveSessionRejected(rejectedSubscription_);
  MembershipRuntime::HostGone(this);
}
