#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "membership/cloudsave/playfab_app_cloud_save.h"

// What the cloud-save driver asks of the membership runtime. The runtime's facade sits above
// this folder, so it hands these in when it installs the driver.
struct ZovCloudMembership {
  std::function<bool()> isConfigured;
  // None while signed out.
  std::function<std::optional<std::string>()> parentAccountId;
  std::function<std::int64_t()> sessionRevision;
  // A new store on the game's cloud object for the signed-in parent; throws MembershipException.
  std::function<PlayFabAppCloudSave()> openCloudSave;
};
