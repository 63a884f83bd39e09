#include "membership/membership_first_profile_checkpoint.h"

#include "engine/core/process_local.h"
#include "engine/core/sha256.h"
#include "engine/platform/prefs.h"
#include "membership/membership_runtime.h"
#include "membership/transport/membership_codes.h"
#include "membership/transport/membership_exception.h"

namespace {

bool& Deferred() {
  static engine::ProcessLocal<bool> deferred;
  return *deferred;
}

// The account id is hashed so the preference file never names the parent.
std::string KeyOf(const std::string& accountId) {
  return MembershipFirstProfileCheckpoint::kKeyPrefix + engine::Sha256UpperHex(accountId);
}

std::string RequiredKey() {
  auto account =
      MembershipRuntime::IsSignedIn() ? MembershipRuntime::ParentAccountId() : std::nullopt;
  if (!account) throw MembershipException(MembershipCodes::kSignInRequired, 0);
  return KeyOf(*account);
}

}  // namespace

bool MembershipFirstProfileCheckpoint::Pending() {
  if (Deferred() || !MembershipRuntime::IsSignedIn()) return false;
  auto account = MembershipRuntime::ParentAccountId();
  return account && engine::Prefs::GetInt(KeyOf(*account), 0) == 1;
}

void MembershipFirstProfileCheckpoint::Require() {
  Deferred() = false;
  engine::Prefs::SetInt(RequiredKey(), 1);
  engine::Prefs::Save();
}

void MembershipFirstProfileCheckpoint::Complete() {
  Deferred() = false;
  engine::Prefs::DeleteKey(RequiredKey());
  engine::Prefs::Save();
}

void MembershipFirstProfileCheckpoint::DeferForThisSession() {
  Deferred() = true;
}
