#include "services/shell/game_shell.h"

#include <memory>

#include "engine/core/process_local.h"
#include "engine/core/scene.h"

namespace {

struct Registration {
  std::weak_ptr<void> life;
  GameShell* shell = nullptr;
};

Registration& Registered() {
  static engine::ProcessLocal<Registration> registration;
  return *registration;
}

}  // namespace

GameShell* GameShell::Current() {
  const Registration& registration = Registered();
  return registration.life.expired() ? nullptr : registration.shell;
}

void GameShell::Register(const engine::Object& owner, GameShell& shell) {
  Registered() = Registration{owner.LifeToken(), &shell};
}

void GameShell::LeaveFor(std::string_view scene, bool badgeShown) {
  GameShell* shell = Current();
  if (!shell) {
    engine::SceneManager::LoadScene(scene);
    return;
  }
  shell->InitLoading(true);
  shell->LoadSceneUnderOverlay(scene);
  shell->EnablePlayer(badgeShown);
}

void GameShell::LoadSceneUnderOverlay(std::string_view scene) {
  engine::SceneManager::LoadScene(scene);
}
