#include "app/settings/main_settings.h"

#include <algorithm>
#include <exception>
#include <string_view>
#include <system_error>

#include "app/music/central_bgm_control.h"
#include "app/music/music_mixer.h"
#include "app/player/zov_cloud_local_store.h"
#include "engine/audio/audio_source.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/runtime.h"
#include "engine/json/compact_writer.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_system.h"

namespace {

MainSettings::ConfigMap DefaultSettings() {
  MainSettings::ConfigMap map;
  map[MainSettings::kMusicKey] = MainSettings::kOn;
  return map;
}

std::filesystem::path SettingsFolder() {
  return engine::DataFolder::Path() / "Player" / "Settings";
}

bool IsBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(),
                     [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// An empty text or JSON null holds no settings; anything else must be an object of strings.
MainSettings::ConfigMap ParseSettings(std::string_view text) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  MainSettings::ConfigMap map;
  if (IsBlank(text)) return map;
  const nlohmann::ordered_json json = engine::json::ParseStrict(text);
  if (json.is_null()) return map;
  if (!json.is_object()) throw engine::json::JsonError("The game settings are not a JSON object");
  for (const auto& [key, value] : json.items()) {
    if (!value.is_string())
      throw engine::json::JsonError("The game setting \"" + key + "\" is not a text");
    map[key] = value.get<std::string>();
  }
  return map;
}

void ApplyToActiveMusicPlayer(bool enabled) {
  if (!engine::Runtime::Exists()) return;
  for (const auto& component : engine::Runtime::Current().AllComponents()) {
    auto* player = dynamic_cast<CentralBGMControl*>(component.get());
    if (!player || !player->isActiveAndEnabled()) continue;
    if (auto* source = player->GetComponent<engine::AudioSource>())
      MusicMixer::SetVolume(*source, MainSettings::MusicDecibels(enabled));
    return;
  }
}

}  // namespace

MainSettings::ConfigMap& MainSettings::ConfigSetting() {
  static ConfigMap map = DefaultSettings();
  static const bool resetRegistered =
      (engine::ProcessState::AddResetHook([] { ConfigSetting() = DefaultSettings(); }), true);
  static_cast<void>(resetRegistered);
  return map;
}

std::filesystem::path MainSettings::ConfigPath() {
  return SettingsFolder() / "GameSettings.json";
}

void MainSettings::readConfig() {
  engine::Log::Info("read config");
  std::error_code error;
  if (!std::filesystem::exists(SettingsFolder(), error)) {
    saveConfig();
    return;
  }
  try {
    const std::string text = engine::FileSystem::Default().ReadText(ConfigPath(), kMaxFileBytes);
    ConfigSetting() = ConfigMap{};
    ConfigSetting() = ParseSettings(text);
  } catch (const std::exception& failure) {
    engine::Log::Warning(std::string(failure.what()) + ": File not found");
    return;
  }
  auto music = ConfigSetting().find(kMusicKey);
  if (music == ConfigSetting().end()) {
    engine::Log::Warning("The game settings have no \"Music\" entry: File not found");
    return;
  }
  engine::Log::Info("Load Game Setting JSON File " + music->second);
}

void MainSettings::saveConfig() {
  nlohmann::ordered_json json = nlohmann::ordered_json::object();
  for (const auto& [key, value] : ConfigSetting()) json[key] = value;
  ZovCloudLocalStore::AtomicWrite(
      ConfigPath(), engine::json::WriteCompact(json, engine::json::FloatStyle::Float32));
  engine::Log::Info("Create Game Setting JSON File");
}

void MainSettings::SetSharedMusic(bool enabled) {
  ConfigSetting()[kMusicKey] = enabled ? kOn : kOff;
  // Heard at once even when the disk refuses the write that follows.
  ApplyToActiveMusicPlayer(enabled);
  saveConfig();
}

bool MainSettings::MusicEnabled() {
  auto music = ConfigSetting().find(kMusicKey);
  return music == ConfigSetting().end() || music->second == kOn;
}
