#pragma once

#include "games/set_the_time/set_the_time_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> SetTheTimeArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/SetTheTime/", "Clocks/NightRoom", "Clocks/NightSky"}));
}

inline constexpr GameEntry kSetTheTimeGame{kSetTheTimeSceneName, "Lobby/game_set_the_time",
                                           "main_game_settime", std::nullopt,
                                           BuildSetTheTimeScene, SetTheTimeArt};
