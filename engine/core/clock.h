#pragma once

#include <chrono>
#include <memory>

namespace engine {

// The source of wall-clock and monotonic time. The runtime owns one; tests inject a manual one.
class Clock {
 public:
  using TimePoint = std::chrono::system_clock::time_point;

  virtual ~Clock() = default;
  virtual TimePoint UtcNow() const = 0;
  // Offset of local time from UTC at the given moment, in minutes.
  virtual int LocalOffsetMinutes(TimePoint at) const = 0;
  // Seconds since the process (or the fake) started; never goes back.
  virtual double RealSeconds() const = 0;
};

class SystemClock final : public Clock {
 public:
  SystemClock();
  TimePoint UtcNow() const override;
  int LocalOffsetMinutes(TimePoint at) const override;
  double RealSeconds() const override;

 private:
  std::chrono::steady_clock::time_point start_;
};

// A clock that moves only when told to.
class ManualClock final : public Clock {
 public:
  explicit ManualClock(TimePoint utcStart = TimePoint{std::chrono::seconds{1767225600}},
                       int localOffsetMinutes = 0);
  TimePoint UtcNow() const override { return utcNow_; }
  int LocalOffsetMinutes(TimePoint) const override { return offsetMinutes_; }
  double RealSeconds() const override { return realSeconds_; }

  void Advance(double seconds);
  void SetUtcNow(TimePoint now) { utcNow_ = now; }
  void SetLocalOffsetMinutes(int minutes) { offsetMinutes_ = minutes; }

 private:
  TimePoint utcNow_;
  int offsetMinutes_;
  double realSeconds_ = 0.0;
};

// The clock the process reads now. A new Runtime installs its own.
class Clocks {
 public:
  static const Clock& Current();
  static void Install(std::shared_ptr<Clock> clock);
  static std::int64_t UtcNowUnixMilliseconds();
};

}  // namespace engine
