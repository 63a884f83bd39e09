#include "app/reward/mobile_notifs.h"

#include <chrono>

#include "services/language/language_setting.h"
#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/platform/platform.h"

void MobileNotifs::SendNotification(float remainingTime) {
  std::string title = LanguageSetting::getTranslate("app_name");
  std::string text = LanguageSetting::getTranslate(
      engine::Random::Range(0, 2) == 0 ? "mobile_notif_text1" : "mobile_notif_text2");
  engine::Notifications& notifications = engine::Platform::Notifications();
  // Registering again is harmless, and it keeps the channel there if the system dropped it.
  notifications.RegisterChannel(kChannelId, kChannelName, kChannelDescription);
  float seconds = remainingTime > 0.0f ? remainingTime : 1.0f;
  auto fireTime = engine::Clocks::Current().UtcNow() +
                  std::chrono::duration_cast<engine::Clock::TimePoint::duration>(
                      std::chrono::duration<double>(seconds));
  notifications.Schedule(title, text, fireTime);
}
