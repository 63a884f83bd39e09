#pragma once

#include "games/time_puzzle_main/time_puzzle_main_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kTimePuzzleMainGame{kTimePuzzleMainSceneName, "Lobby/game_time_puzzle",
                                               "main_game_puzzle", std::nullopt,
                                               BuildTimePuzzleMainScene};
