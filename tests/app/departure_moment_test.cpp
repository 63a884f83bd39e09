#include "app/reward/departure_moment.h"

#include <gtest/gtest.h>

#include <chrono>

namespace {

using engine::Clock;
using std::chrono::seconds;

const Clock::TimePoint kNewYear2026{seconds{1767225600}};

TEST(DepartureMomentTest, WritesUtcTicksSinceYearOneWithTheLocalMark) {
  // 639028224000000000 ticks with the top bit set, read as a signed number.
  EXPECT_EQ(DepartureMoment::ToText(kNewYear2026), "-8584343812854775808");
  EXPECT_EQ(DepartureMoment::Parse("-8584343812854775808"), kNewYear2026);
}

TEST(DepartureMomentTest, ReadsBackWhatItWroteToTheTick) {
  const Clock::TimePoint moment = kNewYear2026 + std::chrono::nanoseconds(123456789);
  EXPECT_EQ(DepartureMoment::Parse(DepartureMoment::ToText(moment)),
            kNewYear2026 + std::chrono::nanoseconds(123456700));
}

TEST(DepartureMomentTest, RefusesWhatIsNotADepartureMoment) {
  for (const char* text : {"", "abc", "-8584343812854775808x", " -8584343812854775808",
                           "99999999999999999999", "0", "1.5"}) {
    EXPECT_FALSE(DepartureMoment::Parse(text).has_value()) << '"' << text << '"';
  }
}

}  // namespace
