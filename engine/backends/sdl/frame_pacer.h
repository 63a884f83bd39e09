#pragma once

#include <chrono>
#include <optional>

namespace engine {

// When the window's next frame is due: one display refresh after the last one started, so that
// frames never outrun the display (whether vsync is honoured or not) and a still game sleeps
// between them instead of spinning.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;

  // A refresh rate SDL does not know (0) or cannot mean (below 24 Hz, above 500 Hz) counts as 60.
  static Clock::duration RefreshInterval(int refreshRateHz);

  explicit FramePacer(Clock::duration refresh) : refresh_(refresh) {}

  void FrameStarted(Clock::time_point now) { lastStart_ = now; }
  // How long to wait from now before the next frame; zero when it is due, or too close to be
  // worth a sleep (a vsynced present has already waited for the display).
  Clock::duration WaitBeforeNextFrame(Clock::time_point now) const;

 private:
  Clock::duration refresh_;
  std::optional<Clock::time_point> lastStart_;
};

}  // namespace engine
