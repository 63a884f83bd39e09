#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

#include "membership/profiles/parent_child_profile.h"

// Tells its subscribers which child is selected. Subscribing and unsubscribing are safe from any
// thread; raising happens on the main thread, each subscriber with its own copy, and one that
// throws is logged without stopping the others.
class SelectedChildNotice {
 public:
  using Handler = std::function<void(std::optional<ParentChildProfile>)>;

  int Subscribe(Handler handler);
  void Unsubscribe(int id);
  void Raise(const std::optional<ParentChildProfile>& child);

 private:
  std::mutex mutex_;
  std::vector<std::pair<int, Handler>> handlers_;
  int nextId_ = 1;
};
