#include "app/settings/main_settings.h"

#include <algorithm>
#include <cerrno>
#include <exception>
#include <iterator>
#include <optional>
#include <string_view>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/json/compact_writer.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/json/unique_object.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/damaged_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "services/player/save_file.h"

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
  if (IsBlank(text)) return {};
  nlohmann::ordered_json json = engine::json::ParseStrict(text);
  if (json.is_null()) return {};
  if (!json.is_object()) throw engine::json::JsonError("they are not a JSON object");
  // The reader refused repeated keys, so the map is built in one go, not key by key.
  std::vector<std::pair<std::string, std::string>> entries;
  entries.reserve(json.size());
  for (auto& [key, value] : json.items()) {
    if (!value.is_string()) throw engine::json::JsonError("\"" + key + "\" is not a text");
    entries.emplace_back(key, std::move(value.get_ref<std::string&>()));
  }
  return MainSettings::ConfigMap(std::make_move_iterator(entries.begin()),
                                 std::make_move_iterator(entries.end()));
}

// The file's text, or none when it cannot be read. A file that is there but cannot be read is
// kept aside, so that the next save does not replace it.
std::optional<std::string> ReadSettingsText(engine::FileSystem& files) {
  const std::filesystem::path file = MainSettings::ConfigPath();
  try {
    return files.ReadText(file, MainSettings::kMaxFileBytes);
  } catch (const std::exception& failure) {
    const auto* fileError = dynamic_cast<const engine::FileError*>(&failure);
    const bool missing = fileError && fileError->ErrorNumber() == ENOENT;
    engine::Log::Warning("GameSettings.json could not be read (" + engine::LogSafe(failure.what()) +
                         ")" +
                         (missing ? "" : "; " + engine::DamagedFile::KeepAsideForLog(files, file)) +
                         "; the settings stay as they were");
    return std::nullopt;
  }
}

// Replaces the map by the file's settings; false, with the map left empty, when the text is
// not an object of texts.
bool TakeSettings(engine::FileSystem& files, std::string_view text) {
  MainSettings::ConfigSetting() = MainSettings::ConfigMap{};
  try {
    MainSettings::ConfigSetting() = ParseSettings(text);
    return true;
  } catch (const std::exception& failure) {
    engine::Log::Warning("GameSettings.json holds no settings we can read (" +
                         engine::LogSafe(failure.what()) + "); " +
                         engine::DamagedFile::KeepAsideForLog(files, MainSettings::ConfigPath()) +
                         "; the settings start empty");
    return false;
  }
}

}  // namespace

engine::Signal<bool>& MainSettings::MusicChanged() {
  static engine::ProcessLocal<engine::Signal<bool>> changed;
  return *changed;
}

MainSettings::ConfigMap& MainSettings::ConfigSetting() {
  static engine::ProcessLocal<ConfigMap> map(DefaultSettings);
  return *map;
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
  engine::FileSystem& files = engine::FileSystem::Default();
  engine::AtomicFile::RemoveLeftovers(files, ConfigPath());
  std::optional<std::string> text = ReadSettingsText(files);
  if (!text || !TakeSettings(files, *text)) return;
  auto music = ConfigSetting().find(kMusicKey);
  if (music == ConfigSetting().end()) {
    engine::Log::Warning("The game settings have no \"Music\" entry; the music plays");
    return;
  }
  engine::Log::Info("Load Game Setting JSON File " + engine::LogSafe(music->second));
}

void MainSettings::saveConfig(engine::AtomicFile::Flush flush) {
  engine::json::Members members;
  members.reserve(ConfigSetting().size());
  for (const auto& [key, value] : ConfigSetting()) members.emplace_back(key, value);
  const nlohmann::ordered_json json = engine::json::ObjectOfUniqueMembers(std::move(members));
  SaveFile::AtomicWrite(ConfigPath(),
                        engine::json::WriteCompact(json, engine::json::FloatStyle::Float32), flush);
  engine::Log::Info("Create Game Setting JSON File");
}

void MainSettings::SetSharedMusic(bool enabled) {
  ConfigSetting()[kMusicKey] = enabled ? kOn : kOff;
  // Heard at once even when the disk refuses the write that follows.
  MusicChanged().Emit(enabled);
  saveConfig();
}

bool MainSettings::MusicEnabled() {
  auto music = ConfigSetting().find(kMusicKey);
  return music == ConfigSetting().end() || music->second == kOn;
}
