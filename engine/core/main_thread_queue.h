#pragma once

#include <functional>

namespace engine {

// Work handed back to the main loop: platform answers and callbacks that must never run inside
// the call that caused them. The runtime drains it once a frame.
class MainThreadQueue {
 public:
  static void Post(std::function<void()> work);
  // Runs what was posted before this call, in order; work posted meanwhile waits for the next
  // drain. When one item throws, the items after it stay queued and the error is raised.
  static void Drain();
  static std::size_t Pending();
};

}  // namespace engine
