#include "services/shell/game_catalog.h"

#include "engine/core/process_local.h"

namespace {

std::span<const GameEntry>& Installed() {
  static engine::ProcessLocal<std::span<const GameEntry>> games;
  return *games;
}

}  // namespace

void GameCatalog::Install(std::span<const GameEntry> games) {
  Installed() = games;
}

std::span<const GameEntry> GameCatalog::Games() {
  return Installed();
}
