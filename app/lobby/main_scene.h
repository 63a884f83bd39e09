#pragma once

#include <string>
#include <vector>

inline constexpr const char* kMainSceneName = "MainScene";

// The lobby.
void BuildMainScene();
// The sprites the lobby shows (its own and the clock pictures to choose from), to be loaded
// ahead while the splash plays.
std::vector<std::string> MainSceneArt();
