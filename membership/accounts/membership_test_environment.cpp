#include "membership/accounts/membership_test_environment.h"

#include <algorithm>
#include <string>

#include "membership/transport/playfab_title.h"

bool MembershipTestEnvironment::IsParentAccount(std::optional<std::string_view> value) {
  if (!value) return false;
  const std::string prefix = "playfab:" + PlayFabTitle::Id() + ":";
  if (!value->starts_with(prefix)) return false;
  std::string_view playerId = value->substr(prefix.size());
  return !playerId.empty() && playerId.size() <= 64 &&
         std::all_of(playerId.begin(), playerId.end(),
                     [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F'); });
}
