#pragma once

inline constexpr const char* kSettingSceneName = "SettingScene";

// The settings screen behind the parent gate; registers its card and row templates too.
void RegisterSettingScene();
void BuildSettingScene();
