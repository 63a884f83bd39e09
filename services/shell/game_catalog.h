#pragma once

#include <span>

#include "services/shell/game_entry.h"

// The games of this build in the lobby's order, installed by the program at start.
class GameCatalog {
 public:
  // `games` must outlive the runtime; the program's list is static.
  static void Install(std::span<const GameEntry> games);
  static std::span<const GameEntry> Games();
};
