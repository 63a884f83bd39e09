#include "engine/core/clock.h"

#include <ctime>

namespace engine {

SystemClock::SystemClock() : start_(std::chrono::steady_clock::now()) {}

Clock::TimePoint SystemClock::UtcNow() const {
  return std::chrono::system_clock::now();
}

int SystemClock::LocalOffsetMinutes(TimePoint at) const {
  std::time_t seconds = std::chrono::system_clock::to_time_t(at);
  std::tm local{};
  localtime_r(&seconds, &local);
  return static_cast<int>(local.tm_gmtoff / 60);
}

double SystemClock::RealSeconds() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
}

ManualClock::ManualClock(TimePoint utcStart, int localOffsetMinutes)
    : utcNow_(utcStart), offsetMinutes_(localOffsetMinutes) {}

void ManualClock::Advance(double seconds) {
  realSeconds_ += seconds;
  utcNow_ += std::chrono::duration_cast<std::chrono::system_clock::duration>(
      std::chrono::duration<double>(seconds));
}

namespace {

std::shared_ptr<Clock>& Installed() {
  static std::shared_ptr<Clock> clock = std::make_shared<SystemClock>();
  return clock;
}

}  // namespace

const Clock& Clocks::Current() {
  return *Installed();
}

void Clocks::Install(std::shared_ptr<Clock> clock) {
  Installed() = clock ? std::move(clock) : std::make_shared<SystemClock>();
}

std::int64_t Clocks::UtcNowUnixMilliseconds() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             Current().UtcNow().time_since_epoch())
      .count();
}

}  // namespace engine
