#include "main/game_catalog.h"

#include <array>

#include "games/set_the_time/set_the_time_game.h"
#include "games/stop_the_clock/stop_the_clock_game.h"
#include "games/take_the_quiz/take_the_quiz_game.h"
#include "games/time_puzzle/time_puzzle_game.h"
#include "games/time_puzzle_main/time_puzzle_main_game.h"

std::span<const GameEntry> GameCatalogEntries() {
  static constexpr std::array<GameEntry, 9> kGames{{
      {"ExploreTheClock", "Lobby/game_explore_the_clock", "main_game_explore"},
      {"LearnTheTime", "Lobby/game_learn_the_time", "main_game_learn"},
      kSetTheTimeGame,
      {"TellTheTime", "Lobby/game_tell_the_time", "main_game_tellthetime"},
      kTakeTheQuizGame,
      kStopTheClockGame,
      {"DigitalToAnalog", "Lobby/game_digital_to_analog", "main_game_digitaltoanalog", 0},
      {"DigitalToAnalog", "Lobby/game_analog_to_digital", "main_game_analogtodigital", 1},
      kTimePuzzleMainGame,
  }};
  return kGames;
}

std::span<const GameEntry> UnlistedGameEntries() {
  static constexpr std::array<GameEntry, 1> kScenes{{kTimePuzzleGame}};
  return kScenes;
}
