#pragma once

#include <string>
#include <vector>

inline constexpr const char* kSettingSceneName = "SettingScene";

// The settings screen behind the parent gate; registers its card and row templates too.
void RegisterSettingScene();
void BuildSettingScene();
// What the settings screen loads as it opens.
std::vector<std::string> SettingSceneArt();
