#pragma once

inline constexpr const char* kTimePuzzleMainSceneName = "TimePuzzleMain";

// The puzzle picker: the designs on a strip that wraps around, the chosen one in the middle.
void BuildTimePuzzleMainScene();
