#include "services/player/game_user_manager.h"

#include <algorithm>
#include <exception>
#include <optional>
#include <stdexcept>

#include "services/player/invalid_data_error.h"
#include "services/player/profile_file.h"
#include "services/player/profile_json.h"
#include "services/player/zov_cloud_local_store.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/platform/file_error.h"
#include "engine/platform/file_system.h"
#include "engine/platform/prefs.h"
#include "services/player/cloud_save_hooks.h"

namespace {

using Json = nlohmann::ordered_json;

struct State {
  std::optional<GameUser> user;
  std::int32_t selectedProfileIndex = -1;
};

State& Current() {
  static State state;
  return state;
}

const bool kResetRegistered =
    (engine::ProcessState::AddResetHook([] { Current() = State{}; }), true);

constexpr std::size_t kMaxCloudPlayers = 32;

GameUser& RequireUser(std::string_view operation) {
  if (!Current().user) {
    throw std::logic_error("GameUserManager." + std::string(operation) + ": no profile is loaded");
  }
  return *Current().user;
}

// The list, or nullptr when nothing is loaded or the root has no list.
std::vector<PlayerProfile>* PlayerList() {
  static_cast<void>(kResetRegistered);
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

void CreateFirstProfile() {
  engine::Log::Info("Create JSON File");
  GameUser user;
  user.players.emplace();
  user.players->emplace_back(std::nullopt, "4", std::nullopt);
  Current().user = std::move(user);
  GameUserManager::SetProfileID(0);
  engine::FileSystem::Default().CreateDirectories(ProfileFile::Folder());
  ZovCloudLocalStore::AtomicWrite(ProfileFile::Path(),
                                  ProfileJson::Write(ProfileJson::ToJson(*Current().user)));
}

// The backup's players, when the backup is sound; it is then written back as the profile file.
std::optional<ProfileFile::Contents> ReadBackup() {
  engine::FileSystem& files = engine::FileSystem::Default();
  std::filesystem::path backup = ProfileFile::BackupPath();
  try {
    if (!files.Exists(backup)) return std::nullopt;
    return ProfileFile::Read(files, backup);
  } catch (const std::exception& error) {
    engine::Log::Warning("GameUserManager: " + backup.filename().string() +
                         " cannot be used either: " + error.what());
    return std::nullopt;
  }
}

// A damaged profile file is never overwritten: it is renamed out of the way first, then the
// game goes on from the backup or, without one, as on a first start.
std::optional<Json> RecoverFromDamagedFile(const std::string& reason) {
  std::string warning = "GameUserManager: PlayerProfile.json cannot be loaded (" + reason + ")";
  try {
    std::filesystem::path kept = ProfileFile::SetAside(engine::FileSystem::Default());
    warning += "; kept it as " + kept.filename().string();
  } catch (const std::exception& error) {
    warning += std::string("; it could not be set aside: ") + error.what();
  }
  std::optional<ProfileFile::Contents> backup = ReadBackup();
  if (!backup) {
    engine::Log::Warning(warning + "; starting as on a first start");
    CreateFirstProfile();
    return std::nullopt;
  }
  engine::Log::Warning(warning + "; restored the players of PlayerProfile.json.bak");
  Current().user = std::move(backup->user);
  SelectStoredChild();
  ZovCloudLocalStore::AtomicWrite(ProfileFile::Path(), backup->text);
  return std::move(backup->json);
}

// Loads an existing file; returns the mirror for the cloud-save driver.
std::optional<Json> LoadExistingFile() {
  engine::Log::Info("Load JSON File");
  ProfileFile::Contents contents;
  try {
    contents = ProfileFile::Read(engine::FileSystem::Default(), ProfileFile::Path());
  } catch (const std::exception& error) {
    return RecoverFromDamagedFile(error.what());
  }
  Current().user = std::move(contents.user);
  SelectStoredChild();
  return std::move(contents.json);
}

}  // namespace

GameUser* GameUserManager::User() {
  static_cast<void>(kResetRegistered);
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
  std::optional<Json> mirror;
  if (engine::FileSystem::Default().Exists(ProfileFile::Path())) {
    mirror = LoadExistingFile();
  } else {
    CreateFirstProfile();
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
    ZovCloudLocalStore::AtomicWrite(ProfileFile::Path(), text);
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
  SelectStoredChild();
  engine::FileSystem::Default().CreateDirectories(ProfileFile::Folder());
  ZovCloudLocalStore::AtomicWrite(ProfileFile::Path(), CloudSaveHooks::Current().LocalJson(user));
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
