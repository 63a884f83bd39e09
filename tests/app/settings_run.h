#pragma once

#include <string>
#include <string_view>

#include "lobby_run.h"

class MainSettings;

namespace settings_testing {

// A run of the app that opens the settings screen on a 1920x1080 headless screen.
class SettingsRun {
 public:
  SettingsRun();

  // Makes the app root and the lobby, then loads the settings screen and runs its first frame.
  void Boot();
  void OpenSettings();
  MainSettings& screen() const;
  engine::GameObject& Find(std::string_view path) const { return lobby.Find(path); }
  void Tap(std::string_view path);
  bool Shown(std::string_view path) const;

  lobby_testing::LobbyRun lobby;
};

}  // namespace settings_testing
