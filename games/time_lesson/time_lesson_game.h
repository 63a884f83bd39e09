#pragma once

#include "games/time_lesson/time_lesson_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kTimeLessonGame{kTimeLessonSceneName, "Lobby/game_learn_the_time",
                                           "main_game_learn", std::nullopt, BuildTimeLessonScene};
