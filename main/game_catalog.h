#pragma once

#include <span>

#include "services/shell/game_entry.h"

// Every game of the lobby, in the order its cards show. A game that is not built yet has its card
// here and no scene; its folder's entry takes the row when it lands.
std::span<const GameEntry> GameCatalogEntries();

// Game scenes that another game opens, such as a puzzle its picker opens: registered like the
// lobby's games, never shown as cards.
std::span<const GameEntry> UnlistedGameEntries();
