/*
 * Asks two sources that must agree, so a half-finished scene change or a missing shell counts as
 * not in the lobby.
 */
#include "membership/cloudsave/zov_safe_lobby.h"

#include "engine/core/scene.h"
#include "services/shell/game_shell.h"

bool ZovSafeLobby() {
  const GameShell* shell = GameShell::Current();
  return shell != nullptr && shell->CurrentSceneLabel() == SceneLabelEnum::MAIN_LOBBY &&
         engine::SceneManager::GetActiveScene().name() == kLobbySceneName;
}
