#pragma once

#include "games/explore_the_clock/explore_the_clock_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> ExploreTheClockArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/ExploreTheClock/", "Games/SetTheTime/cloud", "Games/SetTheTime/hills",
       "Games/SetTheTime/home_button", "Games/SetTheTime/sky_window", "Clocks/NightRoom",
       "Clocks/NightSky"}));
}

inline constexpr GameEntry kExploreTheClockGame{
    kExploreTheClockSceneName, "Lobby/game_explore_the_clock", "main_game_explore", std::nullopt,
    BuildExploreTheClockScene, ExploreTheClockArt};
