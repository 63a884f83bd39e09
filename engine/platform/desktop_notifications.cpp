#include "engine/platform/desktop_notifications.h"

#include <string>

#include "engine/core/log.h"

namespace engine {

void DesktopNotifications::RegisterChannel(const std::string& id, const std::string& name,
                                           const std::string& description) {
  Log::Info("Notifications: channel \"" + id + "\" (" + name + ": " + description + ")");
}

int DesktopNotifications::Schedule(const std::string& title, const std::string& text,
                                   Clock::TimePoint fireTimeUtc) {
  int id = nextId_++;
  scheduled_.push_back(Reminder{id, title, text, fireTimeUtc});
  auto seconds = std::chrono::duration_cast<std::chrono::seconds>(fireTimeUtc.time_since_epoch());
  Log::Info("Notifications: reminder " + std::to_string(id) + " \"" + title + "\" at Unix time " +
            std::to_string(seconds.count()));
  return id;
}

void DesktopNotifications::CancelAll() {
  scheduled_.clear();
  Log::Info("Notifications: cancelled all reminders");
}

}  // namespace engine
