#include "main/pellmoor_membership_app.h"

#include "engine/platform/screen_sleep.h"
#include "membership/accounts/membership_app_catalog.h"
#include "membership/membership_runtime.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "parent_area/zov_parent_settings.h"

void PellmoorMembershipApp::Initialize() {
  InitializeAs(kAppId);
}

void PellmoorMembershipApp::InitializeAs(const std::string& appId) {
  engine::ScreenSleep::NeverSleep();
  // The bundle id is this app's row of the maker's table, a build setting like the id itself.
  MembershipRuntime::Configure(appId, MembershipAppCatalog::Find(kAppId)->BundleId());
  OrvaneMembershipUiHost::Install();
  ZovParentSettings::Install();
}
