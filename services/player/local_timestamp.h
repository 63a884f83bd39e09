#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

// A local date and time as written in the profile file ("2026-03-04T05:06:07.1234567+01:00"),
// kept exactly so that it is written back as it was read: 100 ns steps, and the zone as given
// (an offset, "Z", or none).
class LocalTimestamp {
 public:
  using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10000000>>;
  enum class Zone { Offset, Utc, Unspecified };

  // The current local time of the engine clock, with the local offset.
  static LocalTimestamp Now();
  // Reads the ISO 8601 form; throws engine::json::JsonError for anything else. Digits past the
  // seventh of the fraction are dropped.
  static LocalTimestamp Parse(std::string_view text);

  // Up to seven fraction digits without trailing zeros (no point for a whole second), then the
  // zone: "+HH:MM", "Z" or nothing.
  std::string ToIso() const;

  std::chrono::local_time<Ticks> wallTime{};
  int offsetMinutes = 0;
  Zone zone = Zone::Offset;

  bool operator==(const LocalTimestamp&) const = default;
};
