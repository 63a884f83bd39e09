#pragma once

inline constexpr const char* kMainSceneName = "MainScene";

// The lobby.
void BuildMainScene();
