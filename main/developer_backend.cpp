#include "main/developer_backend.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/net/http_client.h"
#include "engine/net/url_parts.h"
#include "engine/platform/app_info.h"
#include "engine/platform/network_reachability.h"
#include "membership/transport/membership_service_urls.h"
#include "membership/transport/playfab_title.h"

namespace {

std::optional<std::string> Variable(const char* name) {
  const char* value = std::getenv(name);
  if (!value || *value == '\0') return std::nullopt;
  return std::string(value);
}

bool SoundUrl(const std::string& url) {
  std::optional<engine::UrlParts> parts = engine::ParseAbsoluteUrl(url);
  return parts && parts->scheme == "https" && !parts->hasUserInfo && !parts->hasQuery &&
         !parts->hasFragment;
}

bool ReadableFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error) && std::ifstream(path).good();
}

}  // namespace

DeveloperBackend::Settings DeveloperBackend::FromEnvironment() {
  return {Variable(kUrlVariable), Variable(kCaBundleVariable)};
}

std::string DeveloperBackend::Apply(const Settings& settings) {
  if (settings.caBundle) {
    if (ReadableFile(*settings.caBundle)) {
      engine::HttpClient::ConfigureShared({*settings.caBundle});
      engine::Log::Info("[Membership] trusting the authorities in " +
                        engine::LogSafe(*settings.caBundle));
    } else {
      engine::Log::Warning(std::string("[Membership] ") + kCaBundleVariable +
                           " is not a readable file; the system's authorities are trusted");
    }
  }
  if (settings.baseUrl) {
    // One address for both: the developer's backend answers the maker's services too.
    std::string url = *settings.baseUrl;
    while (url.ends_with('/')) url.pop_back();
    if (SoundUrl(url)) {
      PlayFabTitle::SetBaseUrlForTesting(url);
      MembershipServiceUrls::SetOriginForTesting(url);
      engine::Log::Info("[Membership] backend: " + engine::LogSafe(url));
    } else {
      engine::Log::Warning(std::string("[Membership] ") + kUrlVariable +
                           " must be an https address without a query; using the production one");
    }
  }
  return PlayFabTitle::BaseUrl();
}

void DeveloperBackend::InstallReachability(const std::string& backendUrl, MachineRoutes routes) {
  const bool local = engine::NetworkReachability::IsLoopbackUrl(backendUrl);
  if (!local && routes == MachineRoutes::Ignored) return;
  const auto loopback = local ? engine::NetworkReachability::LoopbackService::Yes
                              : engine::NetworkReachability::LoopbackService::No;
  auto probe = std::make_shared<engine::NetworkReachability>(
      engine::NetworkReachability::Sources{}, loopback);
  engine::AppInfo::SetReachabilityProbe([probe] { return probe->Reachable(); });
}
