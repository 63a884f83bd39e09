#pragma once

inline constexpr const char* kTellTheTimeSceneName = "TellTheTime";

// The tell-the-time game: the clock on the left, the answer wheels on the right.
void BuildTellTheTimeScene();
