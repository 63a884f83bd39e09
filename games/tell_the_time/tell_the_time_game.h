#pragma once

#include "games/tell_the_time/tell_the_time_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kTellTheTimeGame{kTellTheTimeSceneName, "Lobby/game_tell_the_time",
                                            "main_game_tellthetime", std::nullopt,
                                            BuildTellTheTimeScene};
