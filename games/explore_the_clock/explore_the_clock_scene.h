#pragma once

inline constexpr const char* kExploreTheClockSceneName = "ExploreTheClock";

// The explore game: a big clock to turn and the digital time beside it.
void BuildExploreTheClockScene();
