#pragma once

#include "games/match_the_clock/match_the_clock_scene.h"
#include "services/shell/game_entry.h"

// The two lobby cards of the match game: an analogue question with digital choices, and back.
inline constexpr GameEntry kDigitalToAnalogGame{
    kMatchTheClockSceneName, "Lobby/game_digital_to_analog", "main_game_digitaltoanalog", 0,
    BuildMatchTheClockScene};
inline constexpr GameEntry kAnalogToDigitalGame{
    kMatchTheClockSceneName, "Lobby/game_analog_to_digital", "main_game_analogtodigital", 1,
    BuildMatchTheClockScene};
