#include "main/layer_links.h"

#include "main/game_catalog.h"
#include "membership/accounts/membership_text.h"
#include "parent_area/zov_parent_settings.h"
#include "services/shell/game_catalog.h"
#include "services/spoken_time/common_used.h"

void ConnectLayers() {
  GameCatalog::Install(GameCatalogEntries());
  MembershipText::FollowGameLanguage();
  CommonUsed::FollowGameLanguage();
  ZovParentSettings::Install();
}
