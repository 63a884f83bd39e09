#include "services/shell/game_catalog.h"

#include "engine/core/process_state.h"

namespace {

std::span<const GameEntry>& Installed() {
  static std::span<const GameEntry> games;
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { Installed() = {}; }), true);
  static_cast<void>(resetRegistered);
  return games;
}

}  // namespace

void GameCatalog::Install(std::span<const GameEntry> games) {
  Installed() = games;
}

std::span<const GameEntry> GameCatalog::Games() {
  return Installed();
}
