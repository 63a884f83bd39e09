#pragma once

inline constexpr const char* kSetTheTimeSceneName = "SetTheTime";

// The set-the-time game: the child's clock on the left, the time to set on the right.
void BuildSetTheTimeScene();
