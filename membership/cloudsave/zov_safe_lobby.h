#pragma once

#include <string_view>

inline constexpr std::string_view kLobbySceneName = "MainScene";

// True while the child is in the lobby: the shell says so and the lobby scene is the one shown.
// The children's list is only ever replaced then, never under a game, the city or the settings.
bool ZovSafeLobby();
