#include "main/layer_links.h"

#include "engine/audio/local_folder_asset_packs.h"
#include "engine/platform/platform.h"
#include "app/setting_scene/settings_entry_hook.h"
#include "main/game_catalog.h"
#include "membership/accounts/membership_text.h"
#include "membership/zov_cloud_save_binding.h"
#include "membership_ui/orvane_membership_ui_host.h"
#include "services/shell/game_catalog.h"
#include "services/spoken_time/common_used.h"

void ConnectLayers() {
  engine::Platform::SetAssetPacks(std::make_shared<engine::LocalFolderAssetPacks>());
  GameCatalog::Install(GameCatalogEntries());
  MembershipText::FollowGameLanguage();
  CommonUsed::FollowGameLanguage();
  ZovCloudSaveBinding::Install();
  SettingsEntryHook::Install(&OrvaneMembershipUiHost::InstallSettingsEntry);
}
