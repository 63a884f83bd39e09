/*
 * Keeps handlers under rising ids behind a mutex and calls them in order of subscription.
 */
#include "parent_area/selected_child_notice.h"

#include <algorithm>

#include "engine/core/log.h"

int SelectedChildNotice::Subscribe(Handler handler) {
  std::lock_guard lock(mutex_);
  handlers_.emplace_back(nextId_, std::move(handler));
  return nextId_++;
}

void SelectedChildNotice::Unsubscribe(int id) {
  std::lock_guard lock(mutex_);
  std::erase_if(handlers_, [id](const auto& entry) { return entry.first == id; });
}

void SelectedChildNotice::Raise(const std::optional<ParentChildProfile>& child) {
  std::vector<std::pair<int, Handler>> handlers;
  {
    std::lock_guard lock(mutex_);
    // Calling from a copy lets a handler subscribe or unsubscribe without deadlocking on mutex_;
    // one removed during the round may still be called.
    handlers = handlers_;
  }
  for (const auto& [id, handler] : handlers) {
    try {
      handler(child);
    } catch (...) {
      engine::Log::Warning("Parent profile avatar observer failed.");
    }
  }
}
