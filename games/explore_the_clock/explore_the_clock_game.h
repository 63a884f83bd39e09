#pragma once

#include "games/explore_the_clock/explore_the_clock_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kExploreTheClockGame{kExploreTheClockSceneName,
                                                "Lobby/game_explore_the_clock", "main_game_explore",
                                                std::nullopt, BuildExploreTheClockScene};
