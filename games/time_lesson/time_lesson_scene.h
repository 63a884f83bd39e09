#pragma once

inline constexpr const char* kTimeLessonSceneName = "LearnTheTime";

// The time lesson: its pages, their dots and the demonstration clock.
void BuildTimeLessonScene();
