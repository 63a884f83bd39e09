#pragma once

#include <memory>

#include "engine/platform/analytics.h"
#include "engine/platform/asset_packs.h"
#include "engine/platform/notifications.h"
#include "engine/platform/store_review.h"

namespace engine {

// The platform services the game reaches through one place. Desktop stand-ins by default;
// tests install recording fakes. A process-state reset brings fresh desktop ones back.
class Platform {
 public:
  static engine::Notifications& Notifications();
  static engine::StoreReview& StoreReview();
  static engine::Analytics& Analytics();
  // Voice packs; throws std::logic_error until one is installed (the program installs the
  // desktop one, engine/audio/local_folder_asset_packs.h).
  static engine::AssetPacks& AssetPacks();

  // A null service restores the desktop one.
  static void SetNotifications(std::shared_ptr<engine::Notifications> service);
  static void SetStoreReview(std::shared_ptr<engine::StoreReview> service);
  static void SetAnalytics(std::shared_ptr<engine::Analytics> service);
  // A null service uninstalls it.
  static void SetAssetPacks(std::shared_ptr<engine::AssetPacks> service);
};

}  // namespace engine
