#include "membership/transport/membership_service_urls.h"

#include "engine/core/process_state.h"

namespace {

constexpr char kOrigin[] = "https://accounts.pellmoor.com";

std::optional<std::string>& OriginOverride() {
  static std::optional<std::string> origin;
  return origin;
}

const bool kResetRegistered =
    (engine::ProcessState::AddResetHook([] { OriginOverride().reset(); }), true);

std::string Origin() {
  static_cast<void>(kResetRegistered);
  return OriginOverride().value_or(kOrigin);
}

}  // namespace

std::string MembershipServiceUrls::Membership() {
  return Origin() + "/membershipV1";
}

std::string MembershipServiceUrls::EmailVerification() {
  return Origin() + "/parentEmailVerificationV1";
}

std::string MembershipServiceUrls::AccountDeletion() {
  return Origin() + "/parentAccountDeletionV1";
}

void MembershipServiceUrls::SetOriginForTesting(std::optional<std::string> origin) {
  OriginOverride() = std::move(origin);
}
