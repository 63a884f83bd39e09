#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

// Small remembered values (the selected child, the language, volumes), kept by key in
// "prefs.json" in the data folder. Each value keeps the type it was set with; a getter of
// another type answers its default. Read lazily on first use; written atomically. A file that
// cannot be read is kept aside as prefs.json.corrupt-<UTC time> and the values start empty.
class Prefs {
 public:
  // A few dozen small values; a bigger file is kept aside as damaged.
  static constexpr std::size_t kMaxFileBytes = 4 << 20;

  static std::int32_t GetInt(std::string_view key, std::int32_t defaultValue = 0);
  static void SetInt(std::string_view key, std::int32_t value);
  static float GetFloat(std::string_view key, float defaultValue = 0.0f);
  static void SetFloat(std::string_view key, float value);
  static std::string GetString(std::string_view key, std::string_view defaultValue = "");
  static void SetString(std::string_view key, std::string_view value);

  static bool HasKey(std::string_view key);
  static void DeleteKey(std::string_view key);
  static void DeleteAll();

  // Writes the file now; throws FileError when it cannot, and the changes stay pending.
  static void Save();
  // Writes only when something changed since the last save. Called at the end of each frame (by
  // PrefsSaver) and on quit, so a failure is logged (once until a save works) instead of raised.
  // After a failure it waits for the next change, or for a delay that doubles up to a minute.
  static void SaveIfDirty();
  // For a game that is closing: writes pending changes whole, without waiting until the disk
  // holds them (the system writes them out soon after), and logs a failure.
  static void SaveBeforeQuit();
};

}  // namespace engine
