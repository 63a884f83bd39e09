#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <tuple>

#include "engine/async/cancellation_token.h"
#include "engine/async/task.h"
#include "engine/json/record_mapping.h"
#include "membership/accounts/membership_email_resend.h"
#include "membership/accounts/membership_email_verification.h"
#include "membership/accounts/membership_parent_session.h"

class MembershipParentProfileStore;
class MembershipRuntimeHost;
class PlayFabAppCloudSave;
struct ParentProfileCollection;

// How the game uses the membership layer: configured once at start, then the parent's state,
// one session revision that moves with every change of parent, and the account operations.
// Main thread only.
class MembershipRuntime {
 public:
  using Session = std::optional<MembershipParentSession>;

  static constexpr char kHostObjectName[] = "PellmoorMembershipRuntime";

  struct DeletionRequest {
    std::string confirmation;
    DeletionRequest();
    static constexpr auto Fields() {
      return std::tuple{engine::json::Field("confirmation", &DeletionRequest::confirmation)};
    }
  };
  struct DeletionReply {
    bool accepted = false;
    static constexpr auto Fields() {
      return std::tuple{engine::json::Field("accepted", &DeletionReply::accepted)};
    }
  };

  // Fails with "membership_app_not_enabled" or "wrong_app_bundle", or with the host's own
  // failure after the host was removed. An app without a package, or a plug-in that is not
  // supported, leaves the runtime unconfigured without an error.
  static void Configure(const std::string& appId, const std::string& bundleId);

  static bool IsConfigured();
  static const std::optional<std::string>& AppId();
  static bool IsSignedIn();
  static bool ParentSignInRequired();
  static std::optional<std::string> ParentAccountId();
  static std::optional<std::string> ParentEmail();
  static std::int64_t ParentSessionRevision();
  static MembershipEmailVerification EmailVerification();
  static std::string ThisAppBundle();
  static MembershipRuntimeHost* Host();

  static void RequireHost();
  static void Changed();
  static int AddAccessChanged(std::function<void()> handler);
  static void RemoveAccessChanged(int id);

  static engine::Task<void> SetParentSessionAsync(MembershipParentSession session,
                                                  engine::CancellationToken token);
  static engine::Task<void> SignOutAsync(engine::CancellationToken token);
  static void ParentSessionRejected();
  static bool RestoreSessionIfCurrent(const Session& session, std::int64_t revision);
  static bool AdoptSharedSessionIfCurrent(const Session& saved, std::int64_t revision);
  static bool ReportParentAuthenticationFailure(std::int64_t revision, std::exception_ptr error);

  static engine::Task<void> SignInWithEmailAsync(std::string email, std::string password,
                                                 engine::CancellationToken token);
  static engine::Task<void> RegisterWithEmailAsync(std::string email, std::string password,
                                                   engine::CancellationToken token);
  static engine::Task<void> AddEmailLoginAsync(std::string email, std::string password,
                                               engine::CancellationToken token);
  static engine::Task<void> SignInWithAppleAsync(bool create, engine::CancellationToken token);
  static engine::Task<void> SendPasswordResetAsync(std::string email,
                                                   engine::CancellationToken token);
  static engine::Task<void> RefreshEmailVerificationAsync(engine::CancellationToken token);
  static engine::Task<MembershipEmailResendResult> ResendEmailVerificationAsync(
      engine::CancellationToken token);
  static engine::Task<void> DeleteParentAccountAsync(engine::CancellationToken token);

  // The parent's child list shared by the maker's apps: a new store for one use, refusing work
  // once the parent or the revision moves. Fail with "membership_sandbox_not_enabled" or
  // "sign_in_required".
  static PlayFabAppCloudSave OpenParentProfilesCloudSave();
  // The game's own cloud object, for one sync pass; fails the same ways, and first with
  // "cloud_app_not_enabled" when the running app's bundle is not the configured app's.
  static PlayFabAppCloudSave OpenHorluneCloudSave();
  // Opens a fresh cloud save for each of its operations, so each meets the checks then.
  static MembershipParentProfileStore OpenParentProfiles();
  static engine::Task<ParentProfileCollection> LoadParentProfilesAsync(
      engine::CancellationToken token);

 private:
  friend class MembershipRuntimeHost;
  static void HostGone(MembershipRuntimeHost* host);
};
