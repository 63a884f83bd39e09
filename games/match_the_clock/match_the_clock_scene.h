#pragma once

inline constexpr const char* kMatchTheClockSceneName = "DigitalToAnalog";

// The match game: the question clock, the answer slot and two choices, in the direction that
// the lobby stored.
void BuildMatchTheClockScene();
