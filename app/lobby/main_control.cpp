#include "app/lobby/main_control.h"

#include "app/root/central_control.h"

void MainControl::Start() {
  CentralControl* root = CentralControl::Instance();
  if (!root) return;
  root->SceneLabel = SceneLabelEnum::MAIN_LOBBY;
  root->SetActivePlayer(true);
  root->UpdatePlayerProfile();
  root->InitLoading(false);
}
