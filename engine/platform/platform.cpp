#include "engine/platform/platform.h"

#include <stdexcept>

#include "engine/core/process_local.h"
#include "engine/platform/desktop_analytics.h"
#include "engine/platform/desktop_notifications.h"
#include "engine/platform/desktop_store_review.h"

namespace engine {
namespace {

struct Services {
  std::shared_ptr<engine::Notifications> notifications = std::make_shared<DesktopNotifications>();
  std::shared_ptr<engine::StoreReview> storeReview = std::make_shared<DesktopStoreReview>();
  std::shared_ptr<engine::Analytics> analytics = std::make_shared<DesktopAnalytics>();
  // Installed by the program; the stand-in lives with the audio it loads.
  std::shared_ptr<engine::AssetPacks> assetPacks;
};

Services& Current() {
  static ProcessLocal<Services> services;
  return *services;
}

template <typename Service, typename Desktop>
void Install(std::shared_ptr<Service>& slot, std::shared_ptr<Service> service) {
  slot = service ? std::move(service) : std::make_shared<Desktop>();
}

}  // namespace

engine::Notifications& Platform::Notifications() {
  return *Current().notifications;
}
engine::StoreReview& Platform::StoreReview() {
  return *Current().storeReview;
}
engine::Analytics& Platform::Analytics() {
  return *Current().analytics;
}

engine::AssetPacks& Platform::AssetPacks() {
  if (!Current().assetPacks) throw std::logic_error("No asset-pack service is installed");
  return *Current().assetPacks;
}

void Platform::SetAssetPacks(std::shared_ptr<engine::AssetPacks> service) {
  Current().assetPacks = std::move(service);
}

void Platform::SetNotifications(std::shared_ptr<engine::Notifications> service) {
  Install<engine::Notifications, DesktopNotifications>(Current().notifications, std::move(service));
}

void Platform::SetStoreReview(std::shared_ptr<engine::StoreReview> service) {
  Install<engine::StoreReview, DesktopStoreReview>(Current().storeReview, std::move(service));
}

void Platform::SetAnalytics(std::shared_ptr<engine::Analytics> service) {
  Install<engine::Analytics, DesktopAnalytics>(Current().analytics, std::move(service));
}

}  // namespace engine
