#include "engine/platform/prefs.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <filesystem>
#include <map>
#include <optional>
#include <stdexcept>
#include <variant>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/json/compact_writer.h"
#include "engine/json/float32.h"
#include "engine/json/json_error.h"
#include "engine/json/strict_reader.h"
#include "engine/json/unique_object.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/damaged_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_system.h"

namespace engine {
namespace {

using Value = std::variant<std::int32_t, float, std::string>;
using Values = std::map<std::string, Value, std::less<>>;

// A save that fails is tried again after the next change, or when the wait has passed; the
// wait doubles with each failure, so a disk that refuses every write is not written every frame.
constexpr double kFirstRetrySeconds = 1.0;
constexpr double kLongestRetrySeconds = 60.0;

struct State {
  bool loaded = false;
  bool dirty = false;
  bool saveFailureLogged = false;
  bool changedSinceFailure = false;
  double retryDelay = 0.0;  // 0 while saves work
  double retryAt = 0.0;
  Values values;
};

State& Current() {
  static ProcessLocal<State> state;
  return *state;
}

std::filesystem::path PrefsFile() {
  return DataFolder::Path() / "prefs.json";
}

// None for a number out of its type's range (an integer literal beyond 64 bits included): that
// key alone is dropped. Any other kind of value means the file is not ours to read.
std::optional<Value> ToValue(const std::string& key, const nlohmann::ordered_json& json) {
  if (json.is_string()) return json.get<std::string>();
  if (!json.is_number()) {
    throw json::JsonError("the value of \"" + key + "\" is not an int, a float or a text");
  }
  if (json.is_number_float()) {
    double number = json.get<double>();
    if (json::FitsFloat32(number)) return static_cast<float>(number);
  } else if (json.is_number_unsigned()) {
    const std::uint64_t number = json.get<std::uint64_t>();
    if (number <= INT32_MAX) return static_cast<std::int32_t>(number);
  } else {
    const std::int64_t number = json.get<std::int64_t>();
    if (number >= INT32_MIN && number <= INT32_MAX) return static_cast<std::int32_t>(number);
  }
  return std::nullopt;
}

// One number out of range costs its own key only; the other preferences are kept.
Values Parse(const std::string& text) {
  nlohmann::ordered_json root = json::ParseStrict(text);
  if (!root.is_object()) throw json::JsonError("the file is not a JSON object");
  Values values;
  for (auto member = root.begin(); member != root.end(); ++member) {
    if (std::optional<Value> value = ToValue(member.key(), *member)) {
      values.emplace(member.key(), std::move(*value));
    } else {
      Log::Warning("Prefs: dropped \"" + LogSafe(member.key()) + "\": its number is out of range");
    }
  }
  return values;
}

void KeepCorruptFile(const std::filesystem::path& file, const std::string& reason) {
  Log::Warning("Prefs: " + LogSafe(file.string()) + " could not be read (" + LogSafe(reason) +
               "); " + DamagedFile::KeepAsideForLog(FileSystem::Default(), file) +
               "; started with empty preferences");
}

Values LoadValues() {
  std::filesystem::path file = PrefsFile();
  AtomicFile::RemoveLeftovers(FileSystem::Default(), file);
  try {
    if (!FileSystem::Default().Exists(file)) return {};
    return Parse(FileSystem::Default().ReadText(file, Prefs::kMaxFileBytes));
  } catch (const std::exception& error) {
    KeepCorruptFile(file, error.what());
    return {};
  }
}

State& Loaded() {
  State& state = Current();
  if (!state.loaded) {
    state.values = LoadValues();
    state.loaded = true;
  }
  return state;
}

template <typename T>
const T* Find(std::string_view key) {
  const Values& values = Loaded().values;
  auto found = values.find(key);
  return found == values.end() ? nullptr : std::get_if<T>(&found->second);
}

void MarkChanged(State& state) {
  state.dirty = true;
  state.changedSinceFailure = true;
}

void Store(std::string_view key, Value value) {
  State& state = Loaded();
  state.values.insert_or_assign(std::string(key), std::move(value));
  MarkChanged(state);
}

nlohmann::ordered_json ToJson(const Values& values) {
  json::Members members;
  members.reserve(values.size());
  for (const auto& [key, value] : values) {
    std::visit([&](const auto& held) { members.emplace_back(key, held); }, value);
  }
  return json::ObjectOfUniqueMembers(std::move(members));
}

bool WaitingToRetry(const State& state) {
  return state.retryDelay > 0.0 && !state.changedSinceFailure &&
         Clocks::Current().RealSeconds() < state.retryAt;
}

void BackOff(State& state) {
  state.retryDelay = state.retryDelay > 0.0 ? std::min(state.retryDelay * 2.0, kLongestRetrySeconds)
                                            : kFirstRetrySeconds;
  state.retryAt = Clocks::Current().RealSeconds() + state.retryDelay;
  state.changedSinceFailure = false;
}

}  // namespace

std::int32_t Prefs::GetInt(std::string_view key, std::int32_t defaultValue) {
  const auto* value = Find<std::int32_t>(key);
  return value ? *value : defaultValue;
}

void Prefs::SetInt(std::string_view key, std::int32_t value) {
  Store(key, value);
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
  const auto* value = Find<float>(key);
  return value ? *value : defaultValue;
}

void Prefs::SetFloat(std::string_view key, float value) {
  // JSON has no NaN or infinity; storing one would make every later save fail.
  if (!std::isfinite(value)) {
    Log::Warning("Prefs: ignored a non-finite float for \"" + std::string(key) + "\"");
    return;
  }
  Store(key, value);
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
  const auto* value = Find<std::string>(key);
  return value ? *value : std::string(defaultValue);
}

void Prefs::SetString(std::string_view key, std::string_view value) {
  Store(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) {
  return Loaded().values.contains(key);
}

void Prefs::DeleteKey(std::string_view key) {
  State& state = Loaded();
  auto found = state.values.find(key);
  if (found == state.values.end()) return;
  state.values.erase(found);
  MarkChanged(state);
}

void Prefs::DeleteAll() {
  State& state = Loaded();
  state.values.clear();
  MarkChanged(state);
}

namespace {

void Write(State& state, AtomicFile::Flush flush) {
  std::string text = json::WriteCompact(ToJson(state.values), json::FloatStyle::Float32);
  AtomicFile::Write(FileSystem::Default(), PrefsFile(), text, AtomicFile::Backup::None, flush);
  state.dirty = false;
  state.saveFailureLogged = false;
  state.retryDelay = 0.0;
}

}  // namespace

void Prefs::Save() {
  Write(Loaded(), AtomicFile::Flush::ToStorage);
}

void Prefs::SaveBeforeQuit() {
  State& state = Current();
  if (!state.loaded || !state.dirty) return;
  try {
    Write(state, AtomicFile::Flush::None);
  } catch (const std::exception& error) {
    Log::Error("Prefs: could not save before quitting: " + LogSafe(error.what()));
  }
}

void Prefs::SaveIfDirty() {
  State& state = Current();
  if (!state.loaded || !state.dirty || WaitingToRetry(state)) return;
  try {
    Save();
  } catch (const std::exception& error) {
    BackOff(state);
    if (!state.saveFailureLogged) {
      Log::Warning("Prefs: could not save, will retry after the next change or a wait: " +
                   LogSafe(error.what()));
      state.saveFailureLogged = true;
    }
  }
}

}  // namespace engine
