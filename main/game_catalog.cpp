#include "main/game_catalog.h"

#include <array>

#include "games/explore_the_clock/explore_the_clock_game.h"
#include "games/match_the_clock/match_the_clock_game.h"
#include "games/set_the_time/set_the_time_game.h"
#include "games/stop_the_clock/stop_the_clock_game.h"
#include "games/take_the_quiz/take_the_quiz_game.h"
#include "games/tell_the_time/tell_the_time_game.h"
#include "games/time_lesson/time_lesson_game.h"
#include "games/time_puzzle/time_puzzle_game.h"
#include "games/time_puzzle_main/time_puzzle_main_game.h"

std::span<const GameEntry> GameCatalogEntries() {
  static constexpr std::array<GameEntry, 9> kGames{{
      kExploreTheClockGame,
      kTimeLessonGame,
      kSetTheTimeGame,
      kTellTheTimeGame,
      kTakeTheQuizGame,
      kStopTheClockGame,
      kDigitalToAnalogGame,
      kAnalogToDigitalGame,
      kTimePuzzleMainGame,
  }};
  return kGames;
}

std::span<const GameEntry> UnlistedGameEntries() {
  static constexpr std::array<GameEntry, 1> kScenes{{kTimePuzzleGame}};
  return kScenes;
}
