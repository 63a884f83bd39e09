#include "settings_run.h"

#include "app/setting_scene/setting_scene.h"
#include "app/settings/main_settings.h"
#include "engine/core/game_object.h"
#include "services/shell/game_shell.h"

namespace settings_testing {

SettingsRun::SettingsRun() {
  RegisterSettingScene();
}

void SettingsRun::Boot() {
  lobby.Boot();
  OpenSettings();
}

// As the lobby leaves for it: under the loading overlay, the child badge sliding away.
void SettingsRun::OpenSettings() {
  GameShell::LeaveFor(kSettingSceneName, false);
  lobby.test.StepSeconds(2.0f);
}

MainSettings& SettingsRun::screen() const {
  return *Find("SettingControl").GetComponent<MainSettings>();
}

void SettingsRun::Tap(std::string_view path) {
  lobby.Tap(Find(path));
  lobby.test.Step();
}

bool SettingsRun::Shown(std::string_view path) const {
  return engine::GameObject::Find(path) != nullptr;
}

}  // namespace settings_testing
