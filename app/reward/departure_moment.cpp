#include "app/reward/departure_moment.h"

#include <charconv>
#include <chrono>
#include <cstdint>

namespace {

using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;

// Ticks from 0001-01-01 to 1970-01-01.
constexpr std::int64_t kUnixEpochTicks = 621355968000000000;
constexpr std::uint64_t kLocalKindBit = std::uint64_t{1} << 63;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
// The clock's nanoseconds reach about 292 years either side of 1970; stay well inside.
constexpr std::int64_t kFarthestTicksFromUnixEpoch = 250LL * 365 * 24 * 3600 * 10000000;

}  // namespace

std::string DepartureMoment::ToText(engine::Clock::TimePoint utc) {
  std::int64_t sinceUnix = std::chrono::floor<Ticks>(utc.time_since_epoch()).count();
  auto ticks = static_cast<std::uint64_t>(sinceUnix + kUnixEpochTicks) & kTicksMask;
  return std::to_string(static_cast<std::int64_t>(ticks | kLocalKindBit));
}

std::optional<engine::Clock::TimePoint> DepartureMoment::Parse(std::string_view text) {
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [stop, error] = std::from_chars(text.data(), end, value);
  if (error != std::errc() || stop != end) return std::nullopt;
  auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & kTicksMask);
  std::int64_t sinceUnix = ticks - kUnixEpochTicks;
  if (sinceUnix > kFarthestTicksFromUnixEpoch || sinceUnix < -kFarthestTicksFromUnixEpoch) {
    return std::nullopt;
  }
  return engine::Clock::TimePoint(
      std::chrono::duration_cast<engine::Clock::TimePoint::duration>(Ticks(sinceUnix)));
}
