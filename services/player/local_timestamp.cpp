#include "services/player/local_timestamp.h"

#include <cstdio>

#include "engine/core/clock.h"
#include "engine/core/log_text.h"
#include "engine/json/json_error.h"

namespace {

using engine::json::JsonError;

constexpr std::int64_t kTicksPerSecond = 10'000'000;

// A small cursor over the text; every reader throws on a mismatch.
class Reader {
 public:
  explicit Reader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return at_ == text_.size(); }
  bool Peek(char c) const { return !AtEnd() && text_[at_] == c; }

  int Digits(int count) {
    int value = 0;
    for (int i = 0; i < count; ++i) {
      if (AtEnd() || !IsDigit(text_[at_])) Fail();
      value = value * 10 + (text_[at_++] - '0');
    }
    return value;
  }
  void Expect(char c) {
    if (!Peek(c)) Fail();
    ++at_;
  }
  // A fraction of a second in ticks; at least one digit.
  std::int64_t Fraction() {
    std::int64_t ticks = 0;
    int digits = 0;
    while (!AtEnd() && IsDigit(text_[at_])) {
      if (digits < 7) ticks = ticks * 10 + (text_[at_] - '0');
      ++digits;
      ++at_;
    }
    if (digits == 0) Fail();
    for (int i = digits; i < 7; ++i) ticks *= 10;
    return ticks;
  }
  [[noreturn]] void Fail() const {
    // The text comes from a file: shown shortened and cleaned, so it cannot forge a log line.
    constexpr std::size_t kShown = 64;
    throw JsonError("not an ISO 8601 date and time: \"" +
                    engine::LogSafe(text_.substr(0, kShown)) + "\"");
  }

 private:
  static bool IsDigit(char c) { return c >= '0' && c <= '9'; }

  std::string_view text_;
  std::size_t at_ = 0;
};

std::string TwoDigits(int value) {
  return {static_cast<char>('0' + value / 10 % 10), static_cast<char>('0' + value % 10)};
}

}  // namespace

LocalTimestamp LocalTimestamp::Now() {
  const engine::Clock& clock = engine::Clocks::Current();
  engine::Clock::TimePoint utc = clock.UtcNow();
  LocalTimestamp now;
  now.offsetMinutes = clock.LocalOffsetMinutes(utc);
  now.wallTime = std::chrono::local_time<Ticks>(std::chrono::floor<Ticks>(utc.time_since_epoch()) +
                                                std::chrono::minutes(now.offsetMinutes));
  return now;
}

LocalTimestamp LocalTimestamp::Parse(std::string_view text) {
  Reader reader(text);
  int year = reader.Digits(4);
  reader.Expect('-');
  int month = reader.Digits(2);
  reader.Expect('-');
  int day = reader.Digits(2);
  reader.Expect('T');
  int hours = reader.Digits(2);
  reader.Expect(':');
  int minutes = reader.Digits(2);
  reader.Expect(':');
  int seconds = reader.Digits(2);
  std::int64_t fraction = 0;
  if (reader.Peek('.')) {
    reader.Expect('.');
    fraction = reader.Fraction();
  }
  LocalTimestamp parsed;
  if (reader.AtEnd()) {
    parsed.zone = Zone::Unspecified;
  } else if (reader.Peek('Z')) {
    reader.Expect('Z');
    parsed.zone = Zone::Utc;
  } else {
    int sign = reader.Peek('-') ? -1 : 1;
    if (sign < 0) {
      reader.Expect('-');
    } else {
      reader.Expect('+');
    }
    int offsetHours = reader.Digits(2);
    reader.Expect(':');
    int offsetMinutes = reader.Digits(2);
    if (offsetHours > 14 || offsetMinutes > 59) reader.Fail();
    parsed.offsetMinutes = sign * (offsetHours * 60 + offsetMinutes);
  }
  std::chrono::year_month_day date{std::chrono::year(year), std::chrono::month(month),
                                   std::chrono::day(day)};
  if (!reader.AtEnd() || !date.ok() || hours > 23 || minutes > 59 || seconds > 59) reader.Fail();
  parsed.wallTime = std::chrono::local_days(date) + std::chrono::hours(hours) +
                    std::chrono::minutes(minutes) + std::chrono::seconds(seconds) + Ticks(fraction);
  return parsed;
}

std::string LocalTimestamp::ToIso() const {
  auto days = std::chrono::floor<std::chrono::days>(wallTime);
  std::chrono::year_month_day date(days);
  std::int64_t ticksOfDay = (wallTime - days).count();
  std::int64_t secondsOfDay = ticksOfDay / kTicksPerSecond;
  std::int64_t fraction = ticksOfDay % kTicksPerSecond;

  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02u-%02uT%02d:%02d:%02d", static_cast<int>(date.year()),
                static_cast<unsigned>(date.month()), static_cast<unsigned>(date.day()),
                static_cast<int>(secondsOfDay / 3600), static_cast<int>(secondsOfDay / 60 % 60),
                static_cast<int>(secondsOfDay % 60));
  std::string iso = text;
  if (fraction != 0) {
    std::snprintf(text, sizeof text, ".%07lld", static_cast<long long>(fraction));
    std::string digits = text;
    digits.erase(digits.find_last_not_of('0') + 1);
    iso += digits;
  }
  if (zone == Zone::Utc) {
    iso += 'Z';
  } else if (zone == Zone::Offset) {
    int magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    iso += offsetMinutes < 0 ? '-' : '+';
    iso += TwoDigits(magnitude / 60) + ":" + TwoDigits(magnitude % 60);
  }
  return iso;
}
