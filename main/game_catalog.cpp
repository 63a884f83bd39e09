#include "main/game_catalog.h"

#include <array>

#include "games/explore_the_clock/explore_the_clock_game.h"
#include "games/match_the_clock/match_the_clock_game.h"
#include "games/set_the_time/set_the_time_game.h"
#include "games/tell_the_time/tell_the_time_game.h"
#include "games/time_lesson/time_lesson_game.h"

std::span<const GameEntry> GameCatalogEntries() {
  static constexpr std::array<GameEntry, 9> kGames{{
      kExploreTheClockGame,
      kTimeLessonGame,
      kSetTheTimeGame,
      kTellTheTimeGame,
      {"TakeTheQuiz", "Lobby/game_take_the_quiz", "main_game_quiz"},
      {"StopTheClock", "Lobby/game_stop_the_clock", "main_game_stopclock"},
      kDigitalToAnalogGame,
      kAnalogToDigitalGame,
      {"TimePuzzleMain", "Lobby/game_time_puzzle", "main_game_puzzle"},
  }};
  return kGames;
}
