#include "membership/transport/playfab_title.h"

#include "engine/core/process_state.h"

namespace {

constexpr char kTitleId[] = "7C41E";
constexpr char kTitleBaseUrl[] = "https://7c41e.playfabapi.com";

std::optional<std::string>& BaseUrlOverride() {
  static std::optional<std::string> baseUrl;
  return baseUrl;
}

const bool kResetRegistered =
    (engine::ProcessState::AddResetHook([] { BaseUrlOverride().reset(); }), true);

}  // namespace

std::string PlayFabTitle::Id() {
  return kTitleId;
}

std::string PlayFabTitle::BaseUrl() {
  static_cast<void>(kResetRegistered);
  return BaseUrlOverride().value_or(kTitleBaseUrl);
}

void PlayFabTitle::SetBaseUrlForTesting(std::optional<std::string> baseUrl) {
  BaseUrlOverride() = std::move(baseUrl);
}
