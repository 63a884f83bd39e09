#pragma once

#include "games/take_the_quiz/take_the_quiz_scene.h"
#include "services/shell/game_entry.h"

inline constexpr GameEntry kTakeTheQuizGame{kTakeTheQuizSceneName, "Lobby/game_take_the_quiz",
                                            "main_game_quiz", std::nullopt, BuildTakeTheQuizScene};
