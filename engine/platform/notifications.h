#pragma once

#include <string>

#include "engine/core/clock.h"

namespace engine {

// Local reminders, as a phone would show them at a set time.
class Notifications {
 public:
  virtual ~Notifications() = default;
  virtual void RegisterChannel(const std::string& id, const std::string& name,
                               const std::string& description) = 0;
  // Returns the id of the scheduled reminder.
  virtual int Schedule(const std::string& title, const std::string& text,
                       Clock::TimePoint fireTimeUtc) = 0;
  // Cancels every scheduled reminder and clears the shown ones.
  virtual void CancelAll() = 0;
};

}  // namespace engine
