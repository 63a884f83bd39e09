#pragma once

#include "games/stop_the_clock/stop_the_clock_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kStopTheClockGame{kStopTheClockSceneName, "Lobby/game_stop_the_clock",
                                             "main_game_stopclock", std::nullopt,
                                             BuildStopTheClockScene};
