#pragma once

#include "games/match_the_clock/match_the_clock_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> MatchTheClockArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/MatchTheClock/", "Games/SetTheTime/cloud", "Games/SetTheTime/hills",
       "Games/SetTheTime/hint_hand", "Games/SetTheTime/home_button", "Games/SetTheTime/sky_window",
       "Clocks/NightRoom", "Clocks/NightSky", "Clocks/Clock_1/", "Clocks/Clock_2/",
       "Clocks/Clock_3/", "Clocks/Clock_4/"}));
}

// The two lobby cards of the match game: an analogue question with digital choices, and back.
inline constexpr GameEntry kDigitalToAnalogGame{
    kMatchTheClockSceneName, "Lobby/game_digital_to_analog", "main_game_digitaltoanalog", 0,
    BuildMatchTheClockScene, MatchTheClockArt};
inline constexpr GameEntry kAnalogToDigitalGame{
    kMatchTheClockSceneName, "Lobby/game_analog_to_digital", "main_game_analogtodigital", 1,
    BuildMatchTheClockScene, MatchTheClockArt};
