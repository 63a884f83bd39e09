#pragma once

#include "games/time_puzzle_main/puzzle_design.h"
#include "games/time_puzzle_main/time_puzzle_main_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the picker loads as it opens: its own art and each design's base and hands.
inline std::vector<std::string> TimePuzzleMainArt() {
  std::vector<std::string> art = SceneArt::Gather({"Games/TimePuzzle/design_shadow",
                                                   "Games/TimePuzzle/picker_backdrop",
                                                   "Games/SetTheTime/home_button"});
  for (const char* name : {"Sky", "Garden", "Sea", "Toys"}) {
    std::optional<PuzzleDesign> design = PuzzleDesign::Load(name);
    if (!design) continue;
    const std::size_t last = design->sprites.size() - 1;
    for (std::size_t index : {std::size_t{0}, last - 1, last})
      art.push_back(design->SpritePath(index));
  }
  return art;
}

inline constexpr GameEntry kTimePuzzleMainGame{kTimePuzzleMainSceneName, "Lobby/game_time_puzzle",
                                               "main_game_puzzle", std::nullopt,
                                               BuildTimePuzzleMainScene, TimePuzzleMainArt};
