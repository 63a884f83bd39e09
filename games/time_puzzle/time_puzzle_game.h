#pragma once

#include "games/time_puzzle/time_puzzle_scene.h"
#include "services/shell/game_entry.h"

// Opened by the picker only, so it has no lobby card.
inline constexpr GameEntry kTimePuzzleGame{kTimePuzzleSceneName, "", "", std::nullopt,
                                           BuildTimePuzzleScene};
