#include "services/player/game_user_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/log_text.h"
#include "engine/core/process_local.h"
#include "engine/json/find_key.h"
#include "engine/platform/atomic_file.h"
#include "engine/platform/damaged_file.h"
#include "engine/platform/data_folder.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "engine/platform/guid.h"
#include "engine/platform/prefs.h"
#include "services/player/cloud_save_hooks.h"
#include "services/player/invalid_data_error.h"
#include "services/player/profile_file.h"
#include "services/player/profile_json.h"
#include "services/player/save_file.h"

namespace {

using Json = nlohmann::ordered_json;

struct State {
  std::optional<GameUser> user;
  std::int32_t selectedProfileIndex = -1;
};

State& Current() {
  static engine::ProcessLocal<State> state;
  return *state;
}

constexpr std::size_t kMaxCloudPlayers = 32;

GameUser& RequireUser(std::string_view operation) {
  if (!Current().user) {
    throw std::logic_error("GameUserManager." + std::string(operation) + ": no profile is loaded");
  }
  return *Current().user;
}

// The list, or nullptr when nothing is loaded or the root has no list.
std::vector<PlayerProfile>* PlayerList() {
  State& state = Current();
  return state.user && state.user->players ? &*state.user->players : nullptr;
}

bool CarriesId(const PlayerProfile& player, const std::string& id) {
  return player.profileID && *player.profileID == id;
}

// The first child with the stored id, else the first child.
void SelectStoredChild() {
  std::string id = GameUserManager::GetProfileID();
  const std::vector<PlayerProfile>& players = *PlayerList();
  std::int32_t index = 0;
  for (std::size_t i = 0; i < players.size(); ++i) {
    if (CarriesId(players[i], id)) {
      index = static_cast<std::int32_t>(i);
      break;
    }
  }
  GameUserManager::SetProfileID(index);
}

// A child without an id could never be saved: no stored "profileID" would ever match it. It gets
// a fresh one, which the next save writes. listed is the JSON list the children were read from.
void GiveEveryChildAnId(const Json* listed) {
  std::vector<PlayerProfile>& players = *PlayerList();
  for (std::size_t i = 0; i < players.size(); ++i) {
    PlayerProfile& player = players[i];
    bool keyPresent = listed && listed->is_array() && i < listed->size() &&
                      engine::json::FindKey((*listed)[i], "profileID") != nullptr;
    if (player.profileID && keyPresent) continue;
    // A missing key already gave the record a fresh id, as a new record gets.
    if (!player.profileID) player.profileID = engine::NewGuid().ToHyphenated();
    engine::Log::Warning("GameUserManager: child " + std::to_string(i) +
                         " was read without a profileID; it is now " + *player.profileID +
                         ", written with the next save");
  }
}

// Takes children read from a file (or the cloud) into the store and selects the stored one.
void AdoptChildren(GameUser user, const Json& root) {
  Current().user = std::move(user);
  GiveEveryChildAnId(engine::json::FindKey(root, "players"));
  SelectStoredChild();
}

void CreateFirstProfile(engine::FileSystem& files) {
  engine::Log::Info("Create JSON File");
  GameUser user;
  user.players.emplace();
  user.players->emplace_back(std::nullopt, "4", std::nullopt);
  Current().user = std::move(user);
  GameUserManager::SetProfileID(0);
  files.CreateDirectories(ProfileFile::Folder());
  SaveFile::AtomicWrite(files, ProfileFile::Path(),
                        ProfileJson::Write(ProfileJson::ToJson(*Current().user)));
}

// The backup, when it is sound. A damaged one is kept aside too, so that the first save of a
// fresh start cannot replace what is left of it.
std::optional<ProfileFile::Contents> ReadBackup(engine::FileSystem& files) {
  const std::filesystem::path backup = ProfileFile::BackupPath();
  try {
    if (!files.Exists(backup)) return std::nullopt;
    return ProfileFile::Read(files, backup);
  } catch (const std::exception& error) {
    engine::Log::Warning("GameUserManager: PlayerProfile.json.bak cannot be used either (" +
                         engine::LogSafe(error.what()) + "); " +
                         engine::DamagedFile::KeepAsideForLog(files, backup));
    return std::nullopt;
  }
}

// Goes on from the backup, written back as the profile file, or without a sound one as on a
// first start. Safe to cut short anywhere: until the backup's text is in place there is no
// profile file, and the next start comes here again.
std::optional<Json> StartFromBackup(engine::FileSystem& files, const std::string& warning) {
  std::optional<ProfileFile::Contents> backup = ReadBackup(files);
  if (!backup) {
    engine::Log::Warning(warning + "; starting as on a first start");
    CreateFirstProfile(files);
    return std::nullopt;
  }
  engine::Log::Warning(warning + "; restored the players of PlayerProfile.json.bak");
  AdoptChildren(std::move(backup->user), backup->json);
  SaveFile::AtomicWrite(files, ProfileFile::Path(), backup->text);
  return std::move(backup->json);
}

// Loads an existing file; returns the mirror for the cloud-save driver. A damaged file is never
// overwritten: it is renamed out of the way before anything else is written.
std::optional<Json> LoadExistingFile(engine::FileSystem& files) {
  engine::Log::Info("Load JSON File");
  ProfileFile::Contents contents;
  try {
    contents = ProfileFile::Read(files, ProfileFile::Path());
  } catch (const std::exception& error) {
    return StartFromBackup(files,
                           "GameUserManager: PlayerProfile.json cannot be loaded (" +
                               engine::LogSafe(error.what()) + "); " +
                               engine::DamagedFile::KeepAsideForLog(files, ProfileFile::Path()));
  }
  AdoptChildren(std::move(contents.user), contents.json);
  return std::move(contents.json);
}

}  // namespace

GameUser* GameUserManager::User() {
  return Current().user ? &*Current().user : nullptr;
}

PlayerProfile* GameUserManager::SelectedPlayer() {
  std::vector<PlayerProfile>* players = PlayerList();
  std::int32_t index = Current().selectedProfileIndex;
  if (players == nullptr || index < 0 || static_cast<std::size_t>(index) >= players->size()) {
    return nullptr;
  }
  return &(*players)[static_cast<std::size_t>(index)];
}

PlayerProfile& GameUserManager::Player() {
  PlayerProfile* player = SelectedPlayer();
  if (!player) throw std::out_of_range("GameUserManager.Player: no child is selected");
  return *player;
}

std::int32_t GameUserManager::selectedProfileIndex() {
  return Current().selectedProfileIndex;
}

void GameUserManager::LoadUserProgressData() {
  engine::FileSystem& files = engine::FileSystem::Default();
  engine::AtomicFile::RemoveLeftovers(files, ProfileFile::Path());
  std::optional<Json> mirror;
  if (files.Exists(ProfileFile::Path())) {
    mirror = LoadExistingFile(files);
  } else if (files.Exists(ProfileFile::BackupPath())) {
    // Only a start cut short after the damaged file was moved away leaves a backup alone.
    mirror = StartFromBackup(files, "GameUserManager: PlayerProfile.json is missing");
  } else {
    CreateFirstProfile(files);
  }
  CloudSaveHooks::Current().Loaded(mirror);
}

void GameUserManager::SaveUserData(const SaveCallback&) {
  std::string id = GetProfileID();
  std::int64_t now = engine::Clocks::UtcNowUnixMilliseconds();
  bool matched = false;
  if (std::vector<PlayerProfile>* players = PlayerList()) {
    for (PlayerProfile& player : *players) {
      if (!CarriesId(player, id)) continue;
      player.lastUpdated = now;
      matched = true;
    }
  }
  if (!matched) {
    engine::Log::Warning("GameUserManager: no child carries the stored profileID; nothing saved");
    return;
  }
  UpdateUserData();
}

void GameUserManager::UpdateProfileProgress(const SaveCallback& callback) {
  SaveUserData(callback);
}

void GameUserManager::UpdateUserData() {
  GameUser& user = RequireUser("UpdateUserData");
  engine::FileSystem::Default().CreateDirectories(ProfileFile::Folder());
  CloudSaveHooks::Current().Saved();
  std::string text = CloudSaveHooks::Current().LocalJson(user);
  try {
    SaveFile::AtomicWrite(ProfileFile::Path(), text);
  } catch (const engine::FileError& error) {
    if (!CloudSaveHooks::Current().HasDurableCurrentSnapshot()) throw;
    engine::Log::Warning(std::string("GameUserManager: the profile file was not written, the "
                                     "cloud-save store holds these players: ") +
                         error.what());
  }
}

void GameUserManager::DeleteUserData(int, const DeleteCallback& callback) {
  std::string id = GetProfileID();
  std::vector<PlayerProfile>* players = PlayerList();
  std::optional<std::size_t> last;
  for (std::size_t i = 0; players != nullptr && i < players->size(); ++i) {
    if (CarriesId((*players)[i], id)) last = i;
  }
  if (!last) {
    callback(false, "E1");
    return;
  }
  players->erase(players->begin() + static_cast<std::ptrdiff_t>(*last));
  UpdateUserData();
  callback(true, "");
}

void GameUserManager::ValidateCloudPlayers(const Json& players) {
  if (!players.is_array() || players.empty() || players.size() > kMaxCloudPlayers) {
    throw InvalidDataError("Invalid cloud profiles");
  }
  const auto& allowed = ProfileJson::FieldNames();
  for (const Json& entry : players) {
    if (!entry.is_object()) throw InvalidDataError("Unsupported profile fields");
    for (auto member = entry.begin(); member != entry.end(); ++member) {
      if (std::find(allowed.begin(), allowed.end(), member.key()) == allowed.end()) {
        throw InvalidDataError("Unsupported profile fields");
      }
    }
    for (std::string_view name : allowed) {
      if (!entry.contains(name)) throw InvalidDataError("Unsupported profile fields");
    }
    PlayerProfile player = ProfileJson::ReadPlayer(entry);
    if (!player.houseList || !player.decoList || !player.characterList || !player.vehicleList) {
      throw InvalidDataError("Missing profile progress");
    }
  }
}

void GameUserManager::ApplyCloudPlayers(const Json& players) {
  ValidateCloudPlayers(players);
  GameUser& user = RequireUser("ApplyCloudPlayers");
  std::vector<PlayerProfile> list;
  for (const Json& entry : players) list.push_back(ProfileJson::ReadPlayer(entry));
  user.players = std::move(list);
  GiveEveryChildAnId(&players);
  SelectStoredChild();
  engine::FileSystem::Default().CreateDirectories(ProfileFile::Folder());
  SaveFile::AtomicWrite(ProfileFile::Path(), CloudSaveHooks::Current().LocalJson(user));
}

std::string GameUserManager::GetProfileID() {
  return engine::Prefs::GetString("profileID", "");
}

void GameUserManager::SetProfileID(std::int32_t targetedProfileIndex) {
  std::vector<PlayerProfile>* players = PlayerList();
  if (players == nullptr || targetedProfileIndex < 0 ||
      static_cast<std::size_t>(targetedProfileIndex) >= players->size()) {
    throw std::out_of_range("GameUserManager.SetProfileID: no child at index " +
                            std::to_string(targetedProfileIndex));
  }
  const PlayerProfile& player = (*players)[static_cast<std::size_t>(targetedProfileIndex)];
  engine::Prefs::SetString("profileID", player.profileID.value_or(""));
  Current().selectedProfileIndex = targetedProfileIndex;
}

void GameUserManager::RestoreUser(std::string_view json) {
  Current().user = ProfileJson::ReadUserText(json);
}

std::int32_t GameUserManager::GetPlayerCount() {
  std::vector<PlayerProfile>* players = PlayerList();
  return players ? static_cast<std::int32_t>(players->size()) : 0;
}
