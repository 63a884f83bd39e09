/*
 * Describes the game to the shell: its scene name, lobby entry, scene builder and the art to load
 * on opening.
 */
#pragma once

#include "games/tell_the_time/tell_the_time_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> TellTheTimeArt() {
  // Much of the art is borrowed from another game's folder and listed picture by picture, so a
  // further one used by the scene must be added here too.
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/TellTheTime/", "Games/SetTheTime/ampm_hint", "Games/SetTheTime/check_button",
       "Games/SetTheTime/close_button", "Games/SetTheTime/cloud", "Games/SetTheTime/hint_card",
       "Games/SetTheTime/hint_hand", "Games/SetTheTime/home_button",
       "Games/SetTheTime/question_card", "Games/SetTheTime/score_right",
       "Games/SetTheTime/score_wrong", "Games/SetTheTime/sky_window", "Clocks/NightRoom",
       "Clocks/NightSky"}));
}

inline constexpr GameEntry kTellTheTimeGame{kTellTheTimeSceneName, "Lobby/game_tell_the_time",
                                            "main_game_tellthetime", std::nullopt,
                                            BuildTellTheTimeScene, TellTheTimeArt};
