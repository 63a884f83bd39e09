#pragma once

#include "games/set_the_time/set_the_time_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kSetTheTimeGame{kSetTheTimeSceneName, "Lobby/game_set_the_time",
                                           "main_game_settime", std::nullopt,
                                           BuildSetTheTimeScene};
