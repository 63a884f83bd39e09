#include "membership/shared_ui/membership_installed_apps.h"

#include "engine/async/fire_and_forget.h"
#include "engine/platform/app_info.h"
#include "membership/accounts/membership_app_catalog.h"

std::optional<std::string> MembershipInstalledApps::Scheme(std::string_view appId) {
  const MembershipCatalogApp* app = MembershipAppCatalog::Find(appId);
  if (!app) return std::nullopt;
  return app->BundleId();
}

bool MembershipInstalledApps::IsInstalled(std::string_view appId) {
  const std::optional<std::string> scheme = Scheme(appId);
  return scheme && *scheme == engine::AppInfo::Identifier();
}

void MembershipInstalledApps::Open(std::string_view appId) {
  if (!IsInstalled(appId)) return;
  // The opener logs a link that did not open; there is nothing else to do about it here.
  engine::FireAndForget(engine::AppInfo::OpenURL(*Scheme(appId) + "://"), "Opening an app");
}
