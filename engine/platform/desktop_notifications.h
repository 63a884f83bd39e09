#pragma once

#include <vector>

#include "engine/platform/notifications.h"

namespace engine {

// The desktop has no reminder service: it keeps what a phone would have scheduled and logs it.
class DesktopNotifications final : public Notifications {
 public:
  struct Reminder {
    int id;
    std::string title;
    std::string text;
    Clock::TimePoint fireTimeUtc;
  };

  void RegisterChannel(const std::string& id, const std::string& name,
                       const std::string& description) override;
  int Schedule(const std::string& title, const std::string& text,
               Clock::TimePoint fireTimeUtc) override;
  void CancelAll() override;

  const std::vector<Reminder>& Scheduled() const { return scheduled_; }

 private:
  int nextId_ = 1;
  std::vector<Reminder> scheduled_;
};

}  // namespace engine
