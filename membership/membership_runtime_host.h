#pragma once

#include <chrono>
#include <cstdint>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "engine/core/component.h"
#include "membership/accounts/membership_client.h"
#include "membership/accounts/membership_email_verification.h"
#include "membership/accounts/playfab_membership_accounts.h"
#include "membership/accounts/store_kit_membership_store.h"

// The one component behind MembershipRuntime, on a kept object: it owns the parent session's
// holder and the shared native store, restores the saved session at start, adopts on resume
// what another of the maker's apps saved, writes session changes to the store one at a time and
// keeps the parent's account facts fresh.
class MembershipRuntimeHost final : public engine::Component {
 public:
  using Session = std::optional<MembershipParentSession>;
  using UtcTime = std::chrono::system_clock::time_point;

  static constexpr float kBackgroundRefreshSeconds = 300.0f;
  static constexpr std::chrono::seconds kFactsLifetime{60};

  void Configure(const std::string& appId, const std::string& bundleId);

  MembershipClient* Client() const { return client_.get(); }
  StoreKitMembershipStore* Store() const { return store_.get(); }
  const std::optional<PlayFabMembershipAccounts::AccountSetup>& AccountSetup() const {
    return accountSetup_;
  }
  MembershipEmailVerification EmailVerification() const { return emailVerification_; }
  bool Initialized() const { return initialized_; }

  engine::Task<void> EnsureInitializedAsync() const;
  engine::Task<void> QueueCredentialWriteAsync(Session session, std::int64_t revision,
                                               engine::CancellationToken token);
  void RefreshBackground();
  void ClearAccountSetup();

  // Fails only by cancellation.
  engine::Task<void> RefreshAccountSetupAsync(engine::CancellationToken token);
  engine::Task<void> RefreshEmailVerificationAsync(engine::CancellationToken token, bool force);
  void RefreshEmailVerificationBackground();

  // Resume adoption, also what a restored window runs.
  engine::Task<void> AdoptAfterResumeAsync();

  void Update() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Task<void> RestoreAsync();
  engine::Task<void> WriteCredentialsAfterAsync(engine::Task<void> previous, Session session,
                                                std::int64_t revision,
                                                engine::CancellationToken token);
  engine::Task<void> RunBackgroundRefresh();
  engine::Task<void> CheckEmailAsync(MembershipParentSession session, std::int64_t revision,
                                     engine::CancellationToken token);
  bool SetupCacheValid(const std::string& ticket) const;
  bool EmailCacheValid(const std::string& ticket) const;

  std::unique_ptr<MembershipClient> client_;
  std::unique_ptr<StoreKitMembershipStore> store_;
  std::shared_ptr<IMembershipTransport> transport_;
  std::optional<PlayFabMembershipAccounts::AccountSetup> accountSetup_;
  MembershipEmailVerification emailVerification_ = MembershipEmailVerification::Checking;
  std::optional<std::string> setupTicket_;
  UtcTime setupCheckedAt_{};
  std::optional<std::string> emailTicket_;
  UtcTime emailCheckedAt_{};
  std::int64_t emailCheckRevision_ = -1;
  std::optional<engine::Task<void>> emailCheckTask_;
  float nextBackgroundRefresh_ = std::numeric_limits<float>::max();
  bool initialized_ = false;
  std::optional<engine::Task<void>> initializationTask_;
  engine::Task<void> credentialTail_ = engine::CompletedTask();
  bool refreshRunning_ = false;
  int rejectedSubscription_ = 0;
};
