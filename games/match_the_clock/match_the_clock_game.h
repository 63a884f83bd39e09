#pragma once

#include "games/match_the_clock/match_the_clock_scene.h"
#include "services/shell/game_entry.h"
#include "services/shell/scene_art.h"

// What the scene loads as it opens.
inline std::vector<std::string> MatchTheClockArt() {
  return SceneArt::WithChosenClockFace(SceneArt::Gather(
      {"Games/MatchTheClock/", "Games/SetTheTime/cloud", "Games/SetTheTime/hills",
       "Games/SetTheTime/hint_hand", "Games/SetTheTime/home_button", "Games/SetTheTime/sky_window",
       "Games/TakeTheQuiz/cross",
       "Clocks/NightRoom", "Clocks/NightSky", "Clocks/Clock_1/", "Clocks/Clock_2/",
       "Clocks/Clock_3/", "Clocks/Clock_4/"}));
}

// The two lobby cards of the match game, each opening the game its picture and label show:
// "digital to analogue" asks with a digital clock and offers clock faces (the preference's
// direction 1, whatever its name says), "analogue to digital" the other way round.
inline constexpr GameEntry kDigitalToAnalogGame{
    kMatchTheClockSceneName, "Lobby/game_digital_to_analog", "main_game_digitaltoanalog", 1,
    BuildMatchTheClockScene, MatchTheClockArt};
inline constexpr GameEntry kAnalogToDigitalGame{
    kMatchTheClockSceneName, "Lobby/game_analog_to_digital", "main_game_analogtodigital", 0,
    BuildMatchTheClockScene, MatchTheClockArt};
