#pragma once

#include "engine/core/component.h"

// The reminder sender on the app root's child "MobileNotification": tells the child when the
// timed coins are ready.
class MobileNotifs : public engine::Component {
 public:
  static constexpr const char* kChannelId = "reminder_channel_id";
  static constexpr const char* kChannelName = "Notification Channel";
  static constexpr const char* kChannelDescription = "Reminder notifications";

  // Schedules the reminder `remainingTime` seconds from now, or 1 s from now when nothing is left.
  void SendNotification(float remainingTime);
};
