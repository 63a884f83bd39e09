#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace engine {
class GameObject;
}

class LanguageTranslation;
class MainControl;

// One card of the lobby's game list.
struct LobbyGame {
  // The card's object name: the game scene it opens.
  std::string_view scene;
  std::string_view picture;
  // The label's object name, which is its translation key.
  std::string_view label;
  // Set on the two match cards: the direction they hand to the match game.
  std::optional<int> matchDirection;
};

// The cards in the order the list shows them.
std::span<const LobbyGame> LobbyGames();

// The scrolling list "Scroll View" of game cards under `canvas`; the labels join `translation`.
engine::GameObject* BuildGameList(engine::GameObject* canvas, MainControl& control,
                                  LanguageTranslation& translation);
