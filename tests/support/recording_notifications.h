#pragma once

#include <string>
#include <vector>

#include "engine/platform/notifications.h"

namespace testing_support {

// Keeps every channel and reminder it is given, for tests to read.
class RecordingNotifications final : public engine::Notifications {
 public:
  struct Channel {
    std::string id, name, description;
  };
  struct Reminder {
    int id;
    std::string title, text;
    engine::Clock::TimePoint fireTimeUtc;
  };

  void RegisterChannel(const std::string& id, const std::string& name,
                       const std::string& description) override {
    channels.push_back({id, name, description});
  }
  int Schedule(const std::string& title, const std::string& text,
               engine::Clock::TimePoint fireTimeUtc) override {
    scheduled.push_back({nextId, title, text, fireTimeUtc});
    return nextId++;
  }
  void CancelAll() override {
    scheduled.clear();
    ++cancelAllCount;
  }

  std::vector<Channel> channels;
  std::vector<Reminder> scheduled;  // what is still pending
  int cancelAllCount = 0;
  int nextId = 1;
};

}  // namespace testing_support
