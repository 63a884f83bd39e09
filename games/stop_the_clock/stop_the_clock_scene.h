#pragma once

inline constexpr const char* kStopTheClockSceneName = "StopTheClock";

// Stop the clock: the running clock on the left, the time to stop at, the speeds and the stop
// button on the right, and the panel that starts each round.
void BuildStopTheClockScene();
