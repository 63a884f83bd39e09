#pragma once

#include "games/stop_the_clock/stop_the_clock_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> StopTheClockArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/StopTheClock/", "Games/SetTheTime/cloud", "Games/SetTheTime/hills",
       "Games/SetTheTime/home_button", "Games/SetTheTime/question_card",
       "Games/SetTheTime/score_right", "Games/SetTheTime/score_wrong"}));
}

inline constexpr GameEntry kStopTheClockGame{kStopTheClockSceneName, "Lobby/game_stop_the_clock",
                                             "main_game_stopclock", std::nullopt,
                                             BuildStopTheClockScene, StopTheClockArt};
