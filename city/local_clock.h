#pragma once

#include <string>

// The device's local time of day, read from the engine clock (which tests set).
struct LocalClockTime {
  int hour = 0;
  int minute = 0;
};

LocalClockTime LocalClockNow();
// "hh:mm tt": the two-digit hour of the 12-hour clock, the minutes and the half of the day
// in the interface language.
std::string TwelveHourText(LocalClockTime time);
