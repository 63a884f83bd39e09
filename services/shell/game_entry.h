#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// One card of the lobby and the game scene it opens. A game's folder declares its own entry; the
// program's catalog lists the entries in the lobby's order.
struct GameEntry {
  // The card's object name: the game scene it opens.
  std::string_view scene;
  std::string_view picture;
  // The label's object name, which is its translation key.
  std::string_view label;
  // Set on the two match cards: the direction they hand to the match game.
  std::optional<int> matchDirection;
  // Builds the scene; none for a game that is not in this build yet.
  void (*build)() = nullptr;
  // The pictures the scene loads as it opens, read under the loading overlay before it is built.
  std::vector<std::string> (*art)() = nullptr;
};
