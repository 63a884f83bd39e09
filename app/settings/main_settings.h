#pragma once

#include <cstddef>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/component.h"
#include "engine/core/signal.h"

// The device-wide game settings kept outside the child records: today only whether the music
// plays. The map and its file work without the settings screen; the screen's controller, which is
// this class too, comes with the settings screen.
class MainSettings : public engine::Component {
 public:
  // Members keep the order they were read or added in, so a rewrite keeps the file's shape.
  using ConfigMap = nlohmann::ordered_map<std::string, std::string>;

  static constexpr const char* kMusicKey = "Music";
  static constexpr const char* kOn = "True";
  static constexpr const char* kOff = "False";
  // The music mixer's "Volume" for the setting; on is +20 dB, not 0 dB.
  static constexpr float kMusicOnDecibels = 20.0f;
  static constexpr float kMusicOffDecibels = -80.0f;

  // One setting and whatever else a file carried; a bigger file is kept aside as damaged.
  static constexpr std::size_t kMaxFileBytes = 1 << 20;

  // The process-wide map, "Music" = "True" until a read replaces it. A new runtime starts afresh.
  static ConfigMap& ConfigSetting();

  // Loads the map from the file. With no settings folder yet it writes the map instead (and a
  // failure of that write passes to the caller). A missing, unreadable or malformed file is
  // logged with what failed and leaves the map as the failing step left it; an unreadable or
  // malformed one is kept aside as GameSettings.json.corrupt-<UTC time>.
  static void readConfig();
  // Writes the whole map through the atomic writer; failures (engine::FileError) pass on.
  static void saveConfig();
  // Stores the music setting, raises MusicChanged so the playing music follows at once, and
  // writes the file; a failed write passes on after the setting has taken effect.
  static void SetSharedMusic(bool enabled);
  // Raised with the new music setting before it is written.
  static engine::Signal<bool>& MusicChanged();

  // "True" plays; any other text mutes; no entry plays.
  static bool MusicEnabled();
  static float MusicDecibels(bool enabled) {
    return enabled ? kMusicOnDecibels : kMusicOffDecibels;
  }
  // <data folder>/Player/Settings/GameSettings.json
  static std::filesystem::path ConfigPath();
};
