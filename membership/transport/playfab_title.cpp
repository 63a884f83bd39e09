#include "membership/transport/playfab_title.h"

#include "engine/core/process_local.h"

namespace {

constexpr char kTitleId[] = "7C41E";
constexpr char kDevelopmentTitleId[] = "7C41D";
constexpr char kTitleBaseUrl[] = "https://7c41e.playfabapi.com";

std::optional<std::string>& BaseUrlOverride() {
  static engine::ProcessLocal<std::optional<std::string>> baseUrl;
  return *baseUrl;
}

}  // namespace

std::string PlayFabTitle::Id() {
  return kTitleId;
}

std::string PlayFabTitle::DevelopmentId() {
  return kDevelopmentTitleId;
}

std::string PlayFabTitle::BaseUrl() {
  return BaseUrlOverride().value_or(kTitleBaseUrl);
}

void PlayFabTitle::SetBaseUrlForTesting(std::optional<std::string> baseUrl) {
  BaseUrlOverride() = std::move(baseUrl);
}
