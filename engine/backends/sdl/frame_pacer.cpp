#include "engine/backends/sdl/frame_pacer.h"

namespace engine {
namespace {

constexpr int kFallbackRateHz = 60;
constexpr int kLowestRateHz = 24;
constexpr int kHighestRateHz = 500;
// A shorter wait would overshoot: sleeps are only as fine as the system's timer.
constexpr auto kShortestWait = std::chrono::milliseconds(1);

}  // namespace

FramePacer::Clock::duration FramePacer::RefreshInterval(int refreshRateHz) {
  int rate = refreshRateHz >= kLowestRateHz && refreshRateHz <= kHighestRateHz ? refreshRateHz
                                                                               : kFallbackRateHz;
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / rate));
}

FramePacer::Clock::duration FramePacer::WaitBeforeNextFrame(Clock::time_point now) const {
  if (!lastStart_) return Clock::duration::zero();
  Clock::duration left = *lastStart_ + refresh_ - now;
  return left < kShortestWait ? Clock::duration::zero() : left;
}

}  // namespace engine
