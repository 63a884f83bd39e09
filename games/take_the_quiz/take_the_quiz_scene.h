#pragma once

inline constexpr const char* kTakeTheQuizSceneName = "TakeTheQuiz";

// The quiz: the spoken time on a banner above a row of clocks.
void BuildTakeTheQuizScene();
