#pragma once

inline constexpr const char* kTimePuzzleSceneName = "TimePuzzle";

// The clock puzzle of the design chosen in the picker: the base with its slots on the left, the
// loose piece on a tray on the right.
void BuildTimePuzzleScene();
