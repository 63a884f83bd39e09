#pragma once

#include <chrono>
#include <iosfwd>
#include <memory>
#include <string_view>

namespace engine {

// A record of the window's presented frames, for measuring the game where players see it. One
// line a present: "<wall-clock ms since 1970> <ms from the frame's start to its present> <scene>".
// Off unless $HORLUNE_FRAME_LOG names a file to write.
class FrameLog {
 public:
  using Clock = std::chrono::steady_clock;

  // The log of $HORLUNE_FRAME_LOG; null when it is unset, or (with a warning) cannot be written.
  static std::unique_ptr<FrameLog> FromEnvironment();

  explicit FrameLog(std::ostream& out) : out_(out) {}
  virtual ~FrameLog() = default;

  void Presented(std::chrono::system_clock::time_point wallClock, Clock::duration frameTook,
                 std::string_view scene);

 private:
  std::ostream& out_;
};

}  // namespace engine
